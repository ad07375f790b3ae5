/*
 * Reads a cell as often as the settings ask and settles on one byte for it. Readings that agree
 * give their byte and leave the tally alone; readings that differ are recorded there before a
 * majority is taken.
 */
#include "jobs/steady_read.h"

#include <algorithm>
#include <vector>

#include "hardware/card.h"
#include "jobs/job_settings.h"
#include "jobs/job_tally.h"

namespace {

void CountUnstable(uint16_t cell, const std::vector<uint8_t>& readings) {
  ++Tally.cellsUnstable;
  // Past the first eight, a cell is only counted and its readings are dropped.
  if (Tally.firstUnstable.size() < kUnstableNamed) Tally.firstUnstable.push_back({cell, readings});
}

// What most of the readings gave: of equally many, the one read first.
uint8_t MostRead(const std::vector<uint8_t>& readings) {
  uint8_t most = readings.front();
  long mostCount = 0;
  for (uint8_t reading : readings) {
    long count = std::count(readings.begin(), readings.end(), reading);
    // Strictly more, so that a tie keeps the earlier reading: 41h, 43h, 43h, 41h gives 41h.
    if (count > mostCount) most = reading, mostCount = count;
  }
  return most;
}

}  // namespace

uint8_t ReadCellSteadily(uint16_t cell) {
  uint8_t first = ReadCell(cell);
  if (Settings.Reads <= 1) return first;
  std::vector<uint8_t> readings = {first};
  for (int n = 1; n < Settings.Reads; ++n) readings.push_back(ReadCell(cell));
  bool steady = std::all_of(readings.begin(), readings.end(), [&](uint8_t r) { return r == first; });
  if (steady) return first;
  CountUnstable(cell, readings);
  return MostRead(readings);
}
