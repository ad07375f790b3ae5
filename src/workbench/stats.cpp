/*
 * Turns a run's counters into the text of its report, using integer arithmetic alone so that times
 * keep every microsecond.
 */
#include "workbench/stats.h"

#include <cinttypes>
#include <cstdio>

std::string StatsReport(const WorkbenchStats& stats) {
  char text[256];
  // The remainder is padded to six digits: 52140 us gives quotient 0 and remainder 052140, so the
  // line reads 0.052140 s.
  std::snprintf(text, sizeof text,
                "kelvaro-sim: port accesses %" PRIu64 "\n"
                "kelvaro-sim: programming pulses %" PRIu64 "\n"
                "kelvaro-sim: pulse time %" PRIu64 ".%06" PRIu64 " s\n"
                "kelvaro-sim: cells changed %" PRIu64 "\n"
                "kelvaro-sim: cells burnt without margin %" PRIu64 "\n"
                "kelvaro-sim: simulated time %" PRIu64 ".%06" PRIu64 " s\n",
                stats.portAccesses, stats.programmingPulses, stats.pulseMicroseconds / 1000000,
                stats.pulseMicroseconds % 1000000, stats.cellsChanged, stats.cellsWithoutMargin,
                stats.simulatedMicroseconds / 1000000, stats.simulatedMicroseconds % 1000000);
  return text;
}
