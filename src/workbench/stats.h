#pragma once
#include <cstdint>
#include <string>

struct WorkbenchStats {
  uint64_t portAccesses = 0;
  uint64_t programmingPulses = 0;  // every pulse the card gave, effective or not
  uint64_t cellsChanged = 0;       // cells a pulse changed, each counted once
  uint64_t cellsWithoutMargin = 0;  // of those, the ones short of their margin
  uint64_t pulseMicroseconds = 0;  // the pulses' lengths added up
  uint64_t simulatedMicroseconds = 0;
};

// Six lines for stderr, e.g. "kelvaro-sim: simulated time 0.052140 s".
std::string StatsReport(const WorkbenchStats& stats);
