#pragma once
#include "platform/run/program_end.h"

// The program's exit chain: procedures run newest first at every end of the
// program. A procedure links itself in by saving the head and becoming it; when
// it runs it first puts the saved head back.
using ExitProcedure = void (*)();

ExitProcedure ExitChainHead();
void SetExitChainHead(ExitProcedure procedure);

// Runs the chain until it is empty. An end raised inside an exit procedure
// replaces an end that was no failure, and the chain goes on. Returns the end
// that stands.
ProgramEnd RunExitChain(ProgramEnd end);
