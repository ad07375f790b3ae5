#pragma once
#include <string>
#include <vector>

#include "platform/run/program_end.h"

// What the chip now holds after the run's job, in one or two lines for
// stderr, from the job's settings, its tally and the end that stands at
// last; none when no job began.
// The first line is the job's Outcome and its counts, worded by VerdictLine
// (texts/verdict_words.h): a run that failed after the job had done every
// cell is never complete, and the line ends with the failure and the exit
// code. A hex file's concerns follow on a line of their own.
std::vector<std::string> Verdict(const ProgramEnd& end);
