#pragma once
#include "platform/run/program_end.h"

// Writes the end of the run, once, where the program ends: a break's ^C mark
// and line end, or a runtime error's report on a row of its own, then all the
// console still holds; a runtime error's reason on stderr, then the held
// notes. A console that fails here ends a run that had no failure of its own
// by runtime error, reported where the console still takes it. Gives the
// exit code.
int WriteRunEnd(ProgramEnd end);
