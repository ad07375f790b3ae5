#pragma once
#include <cstdint>

// Fills the job settings from four to seven arguments, or ends the run with
// one German line at the first argument it refuses.
void ParseCommandLine();
