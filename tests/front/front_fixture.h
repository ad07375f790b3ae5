#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_devices.h"
#include "front/program.h"
#include "platform/pc/port_io.h"
#include "recording_port.h"
#include "run_program.h"
#include "screen_model.h"
#include "seen.h"

class FrontTest : public ::testing::Test {
 protected:
  // A whole run in this process; gives the exit code.
  // "@name" stands for a file in the test's directory.
  int Run(const std::vector<std::string>& arguments, std::string input = "") {
    FakeKeyboard keyboard(std::move(input));
    Machine machine{screen, keyboard, clock, ports, errors};
    return RunProgram(machine, dir.Named(arguments));
  }
  ScreenModel Screen() const { return Seen(screen.output); }
  FakeScreen screen;
  FakeStderr errors;
  FakeClock clock;
  // Ports 1 and 2 exist, port 3 does not; every access is recorded, since
  // the front end must not touch the hardware before the job is prepared.
  RecordingPort ports{PortBaseTable{0x378, 0x278, 0}};
  TempDir dir;
};
