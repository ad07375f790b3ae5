#pragma once
#include <string>
#include <vector>

#include "platform/clock/delay.h"
#include "platform/pc/port_io.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/stderr_note.h"

// The services a run uses, picked once by the program's main.
struct Machine {
  ScreenBackend& screen;
  KeyboardBackend& keyboard;
  ClockBackend& clock;
  PrinterPortBackend& ports;
  StderrBackend& errors;
};

// What every run starts from, on the machine's services: every piece of the
// run's state as registered beside it (ResetRunState), the services bound,
// the signal handlers in. A test that runs part of a program calls it as a
// run's start does.
void ResetRuntime(Machine& machine, const std::vector<std::string>& arguments);

// One whole run: start-up, main flow, one job, exit chain. Gives the exit code.
int RunProgram(Machine& machine, const std::vector<std::string>& arguments);
