#include "jobs/cell_check.h"

#include "jobs/job_tally.h"
#include "jobs/steady_read.h"

namespace {

// Programming only clears bits: a cell that has a 1 wherever the byte has
// one can still be burnt to it without an erase.
bool StillBurnable(uint8_t held, uint8_t expected) { return (held & expected) == expected; }

void CountDifference(uint16_t cell, uint8_t expected, uint8_t held) {
  ++Tally.cellsDiffering;
  if (StillBurnable(held, expected)) ++Tally.cellsStillBurnable;
  if (Tally.firstDiffering.size() < kDifferingNamed) Tally.firstDiffering.push_back({cell, expected, held});
}

}  // namespace

void CheckCell(uint16_t cell, uint8_t expected) {
  uint8_t held = ReadCellSteadily(cell);
  ++Tally.cellsCompared;
  Tally.chipCells.Add(cell, held);
  Tally.fileCells.Add(cell, expected);
  Tally.compared.Add(cell, expected, held);
  if (held != expected) CountDifference(cell, expected, held);
}

