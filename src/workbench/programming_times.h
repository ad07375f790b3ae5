#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// How long the cells of one EPROM type take to program, from the type's
// datasheets: most hold within the typical time, a few need up to the
// slowest. The slowest is never more than a quarter of the datasheets'
// shortest single pulse (45 ms of 50 +-5), so that the standard pulse leaves
// every cell with the fourfold margin those datasheets rely on.
struct ProgrammingTimes {
  uint32_t typicalMicroseconds;
  uint32_t slowestMicroseconds;
  uint32_t slowCellsOneIn;  // how rare a slow cell is
};

ProgrammingTimes ProgrammingTimesOf(std::string_view typeName);

// Each cell's time, drawn from the figures; the same seed gives the same chip.
std::vector<uint32_t> DrawProgrammingTimes(const ProgrammingTimes& times, uint32_t cells, uint32_t seed);
