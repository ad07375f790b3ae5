#pragma once
#include <string>
#include <vector>

// What the chip now holds after the run's job, in one or two lines for
// stderr, from the job's settings and its tally; none when no job began.
// The first line begins with the outcome: "burn complete" (every cell the
// file gave was burnt and verified, nothing of the file left out), "burn
// finished with faults", "burn ended early", "read complete", "read ended
// early", "verify complete" (every cell the file gave equal, nothing of it
// left out), "verify found differences", "verify finished with faults",
// "verify ended early", "blank check complete", "blank check found written
// cells" or "blank check ended early".
std::vector<std::string> Verdict();
