#pragma once
#include <string>
#include <vector>

#include "front/program.h"

// The services a test gives the part of a run it calls. Each one left out is
// a fake that lives as long as the process: a keyboard without keys, a clock
// that waits for nothing, a machine without printer ports, a stderr whose
// lines nobody reads.
struct TestServices {
  ScreenBackend& screen;
  KeyboardBackend* keyboard = nullptr;
  ClockBackend* clock = nullptr;
  PrinterPortBackend* ports = nullptr;
  StderrBackend* errors = nullptr;
};

// The state a run starts from (ResetRuntime), on the test's services.
void ResetRuntimeFor(TestServices services, const std::vector<std::string>& arguments = {});
