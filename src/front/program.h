#pragma once
#include <string>
#include <vector>

#include "platform/clock/delay.h"
#include "platform/pc/port_io.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"

// The services a run uses, picked once by the program's main.
struct Machine {
  ScreenBackend& screen;
  KeyboardBackend& keyboard;
  ClockBackend& clock;
  PrinterPortBackend& ports;
};

// What every run starts from, on the machine's services: the runtime's state
// zeroed, the signal handlers in, the interface's nothing-saved state. A test
// that runs part of a program calls it as a run's start does.
void ResetRuntime(Machine& machine, const std::vector<std::string>& arguments);

// One whole run: start-up, main flow, one job, exit chain. Gives the exit code.
int RunProgram(Machine& machine, const std::vector<std::string>& arguments);
