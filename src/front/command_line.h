#pragma once
#include <cstdint>
#include <string>
#include <initializer_list>

#include "texts/refusals.h"

// Fills the job settings from four to seven arguments, or ends the run with
// one German line at the first argument it refuses.
void ParseCommandLine();

// The refusal of a command line: the German line on the screen, and on
// stderr what was refused and that nothing was done; exit code 1.
[[noreturn]] void RefuseCommandLine(const Refusal& refusal, std::initializer_list<std::string> values);
