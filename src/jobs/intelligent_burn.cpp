/*
 * Burns a file in two passes, so that no pulse is given before the whole file has been compared
 * with the chip. The first pass walks the file once and lists each named cell with the file's byte
 * and the chip's. The refusal and the pulses then work from that list, in the file's order,
 * without walking the file again. Counts go into the shared tally along the way.
 */
#include "jobs/intelligent_burn.h"

#include <cstdint>
#include <vector>

#include "hardware/card.h"
#include "jobs/burn_with_retry.h"
#include "jobs/dialogue.h"
#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "platform/clock/delay.h"
#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "texts/exit_codes.h"
#include "texts/screen_texts.h"

namespace {

// A cell of the file with the chip's byte as read before the burn.
struct FileCell {
  uint16_t cell;
  uint8_t value;
  uint8_t held;
};

std::vector<FileCell> ReadBeforeTheBurn(const std::function<void(const CellStep&)>& walk) {
  WriteText(kBlankCheckProgress.text);
  Tally.started = true;
  std::vector<FileCell> cells;
  walk([&cells](uint16_t cell, const std::function<uint8_t()>& takeValue) {
    ProgressStep(kBlankCheckProgress, cell);
    uint8_t value = takeValue();
    cells.push_back({cell, value, ReadCell(cell)});
    EscTest();
  });
  return cells;
}

void RefuseUntakable(const std::vector<FileCell>& cells) {
  for (const FileCell& c : cells) {
    if (CanTake(c.held, c.value)) continue;
    ++Tally.cellsUntakable;
    if (Tally.firstUntakable.size() < kUntakableNamed) Tally.firstUntakable.push_back({c.cell, c.value, c.held});
  }
  if (Tally.cellsUntakable == 0) return;
  WriteLine(kChipNotErased);
  Halt(kExitChipNotErased);
}

bool PulseCounted(uint16_t cell, uint8_t value, unsigned milliseconds) {
  // Counted before the pulse, so that a run ending inside it still has it in the tally.
  ++Tally.pulsesGiven;
  ++Tally.pulsesAtCell;
  return BurnCellFor(cell, value, milliseconds);
}

// Pulses of Zeit until the cell holds, then the overprogramming pulse.
bool BurnUntilItHolds(uint16_t cell, uint8_t value) {
  unsigned given = 0;
  for (int pulse = 0; pulse < Settings.MostPulses; ++pulse) {
    bool holds = PulseCounted(cell, value, Card.BurnTime);
    given += Card.BurnTime;
    if (!holds) continue;
    if (Settings.OverprogramFactor == 0) return true;
    // The last pulse's result is the cell's: with a BurnTime of 1 and a factor of 3, a cell that
    // holds after the fourth pulse gets one more of 12 milliseconds.
    return PulseCounted(cell, value, given * Settings.OverprogramFactor);
  }
  return false;
}

void CountMostPulses(uint16_t cell) {
  if (Tally.pulsesAtCell <= Tally.mostPulses) return;
  Tally.mostPulses = Tally.pulsesAtCell;
  Tally.mostPulsesCell = cell;
}

}  // namespace

void BurnIntelligently(const std::function<void(const CellStep&)>& walk) {
  Tally.burnBegan = ClockMicroseconds();
  std::vector<FileCell> cells = ReadBeforeTheBurn(walk);
  RefuseUntakable(cells);
  WriteLineEnd();
  WriteText(kBurnProgress.text);
  // A cell the file names twice is read right only before its first burn.
  std::vector<bool> pulsed(size_t{kLastCell} + 1, false);
  for (const FileCell& c : cells) {
    // Say an erased cell is named with 00h, then with FFh: the second entry's held is still FFh,
    // though the chip was burnt to 00h in between. Going by held alone would count it as right.
    if (c.held == c.value && !pulsed[c.cell]) {
      ProgressStep(kBurnProgress, c.cell);
      ++Tally.cellsAlreadyRight;
      CountCellInDigests(c.cell, c.held, c.value);
      EscTest();
      continue;
    }
    pulsed[c.cell] = true;
    // Reset here and not in BurnUntilItHolds, so that further rounds at the same cell add to one
    // count.
    Tally.pulsesAtCell = 0;
    BurnWithRetryBy(c.cell, [&c] { return c.value; }, BurnUntilItHolds);
    CountMostPulses(c.cell);
  }
}
