#include "workbench/programming_times.h"

#include <random>

namespace {

// Standard-only types. The 2716's and 2732's datasheets give one pulse of
// 50 ms (45 to 55) per cell and no other algorithm; a cell of theirs is
// taken to hold after about a tenth of it.
constexpr ProgrammingTimes kStandardOnly{5000, 11250, 16};

// The 2764's to 27512's datasheets give the intelligent algorithm: pulses
// of 1 ms (0.95 to 1.05), at most 25 (the 2764's and 27128's without A: 15),
// then one of 3X ms (those: 4X); a typical cell holds after one or two
// pulses.
constexpr ProgrammingTimes kIntelligent{1500, 11250, 32};

// A normal cell takes from this fraction of the typical time up to all of it.
constexpr double kFastestOfTypical = 0.3;

}  // namespace

ProgrammingTimes ProgrammingTimesOf(std::string_view typeName) {
  if (typeName == "2716" || typeName == "2732") return kStandardOnly;
  return kIntelligent;
}

std::vector<uint32_t> DrawProgrammingTimes(const ProgrammingTimes& times, uint32_t cells, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<uint32_t> rarity(1, times.slowCellsOneIn);
  std::uniform_int_distribution<uint32_t> normal(
      static_cast<uint32_t>(times.typicalMicroseconds * kFastestOfTypical), times.typicalMicroseconds);
  std::uniform_int_distribution<uint32_t> slow(times.typicalMicroseconds, times.slowestMicroseconds);
  std::vector<uint32_t> drawn(cells);
  for (uint32_t& cell : drawn) cell = rarity(random) == 1 ? slow(random) : normal(random);
  return drawn;
}
