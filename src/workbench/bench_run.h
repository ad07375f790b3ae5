#pragma once
#include <string>
#include <vector>

#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/stderr_note.h"
#include "workbench/workbench.h"

// kelvaro's run on the workbench, as kelvaro-sim gives it: the program on
// the bench's clock and ports, every port access seen by the bench, then
// the trace's end and, when asked for, the stats on stderr. Gives the exit
// code.
int RunOnBench(Workbench& bench, ScreenBackend& screen, KeyboardBackend& keyboard, StderrBackend& errors,
               const std::vector<std::string>& arguments, bool stats);
