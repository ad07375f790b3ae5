/*
 * Keeps the expected and the held byte of each compared cell in arrays indexed by cell number,
 * which the first Add allocates together.
 */
#include "jobs/compared_cells.h"

#include <cstddef>

#include "jobs/job_settings.h"

namespace {
constexpr size_t kCells = size_t{kLastCell} + 1;
}  // namespace

void ComparedCells::Add(uint16_t cell, uint8_t expected, uint8_t held) {
  if (seen_.empty()) seen_.assign(kCells, false), expected_.assign(kCells, 0), held_.assign(kCells, 0);
  seen_[cell] = true;
  expected_[cell] = expected;
  held_[cell] = held;
}
