#pragma once
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/delay.h"
#include "platform/keyboard.h"
#include "platform/port_io.h"

// The services a run uses, picked once by the program's main.
struct Machine {
  ScreenDevice& screen;
  KeyboardDevice& keyboard;
  Clock& clock;
  PrinterPortBackend& ports;
};

// One whole run: start-up, main flow, one job, exit chain. Gives the exit code.
int RunProgram(Machine& machine, const std::vector<std::string>& arguments);
