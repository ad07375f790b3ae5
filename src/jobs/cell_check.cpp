/*
 * Reads a cell, compares it with an expected byte and tallies the result. Both checks share that
 * path; CompareCell also feeds the digests and the compared cells.
 */
#include "jobs/cell_check.h"

#include "hardware/card.h"
#include "jobs/job_tally.h"
#include "jobs/steady_read.h"

namespace {

void CountDifference(uint16_t cell, uint8_t expected, uint8_t held) {
  ++Tally.cellsDiffering;
  // Held 0Fh can still become 05h, as only 1s are cleared; held 05h cannot become 0Fh without an
  // erase.
  if (CanTake(held, expected)) ++Tally.cellsStillBurnable;
  if (Tally.firstDiffering.size() < kDifferingNamed) Tally.firstDiffering.push_back({cell, expected, held});
}

// The chip's byte, counted against the expected one.
uint8_t ReadAndCount(uint16_t cell, uint8_t expected) {
  uint8_t held = ReadCellSteadily(cell);
  ++Tally.cellsCompared;
  if (held != expected) CountDifference(cell, expected, held);
  return held;
}

}  // namespace

void CheckCell(uint16_t cell, uint8_t expected) { Tally.chipCells.Add(cell, ReadAndCount(cell, expected)); }

void CompareCell(uint16_t cell, uint8_t fileByte) {
  uint8_t held = ReadAndCount(cell, fileByte);
  CountCellInDigests(cell, held, fileByte);
  Tally.compared.Add(cell, fileByte, held);
}

