#pragma once
#include <string>
#include <vector>

#include "platform/run/program_end.h"

// The lines that close the run's notes, worded from the end that stands.
using ClosingLines = std::vector<std::string> (*)(const ProgramEnd& end);

// Writes the end of the run, once, where the program ends: a break's ^C mark
// and line end, or a runtime error's report on a row of its own, then all the
// console still holds; a runtime error's reason on stderr, then the held
// notes, then the closing lines. A console that fails here ends a run that
// had no failure of its own by runtime error, reported where the console
// still takes it; the closing lines see that end. Gives the exit code.
int WriteRunEnd(ProgramEnd end, ClosingLines closing = nullptr);
