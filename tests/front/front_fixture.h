#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_devices.h"
#include "front/program.h"
#include "platform/pc/port_io.h"
#include "run_program.h"
#include "screen_model.h"
#include "seen.h"

// Ports 1 and 2 exist, port 3 does not; any access is counted, since the
// front end must not touch the hardware before the job is prepared.
class UntouchedPorts : public PrinterPortBackend {
 public:
  PortBaseTable Table() override { return {0x378, 0x278, 0}; }
  uint8_t Read(uint16_t) override {
    ++accesses;
    return 0xFF;
  }
  void Write(uint16_t, uint8_t) override { ++accesses; }
  void Release() override {}
  int accesses = 0;
};

class FrontTest : public ::testing::Test {
 protected:
  // A whole run in this process; gives the exit code.
  // "@name" stands for a file in the test's directory.
  int Run(const std::vector<std::string>& arguments, std::string input = "") {
    FakeKeyboard keyboard(std::move(input));
    Machine machine{screen, keyboard, clock, ports};
    return RunProgram(machine, dir.Named(arguments));
  }
  ScreenModel Screen() const { return Seen(screen.output); }
  FakeScreen screen;
  FakeClock clock;
  UntouchedPorts ports;
  TempDir dir;
};
