#pragma once
#include <string>
#include <vector>

#include "platform/run/program_end.h"

// What the chip now holds after the run's job, in one or two lines for
// stderr, from the job's settings, its tally and the end that stands at
// last; none when no job began.
// The first line begins with the outcome: "burn complete" (every cell the
// file gave was burnt and verified, nothing of the file left out), "burn
// finished with faults", "burn ended early", "read complete", "read ended
// early", "verify complete" (every cell the file gave equal, nothing of it
// left out), "verify found differences", "verify finished with faults",
// "verify ended early", "blank check complete", "blank check found written
// cells" or "blank check ended early". A run that failed (a break, a runtime
// error) after the job had done every cell is never complete: "burn done,
// then the run failed", "verify found differences, then the run failed" and
// so on, the line ending with the failure and the exit code.
std::vector<std::string> Verdict(const ProgramEnd& end);
