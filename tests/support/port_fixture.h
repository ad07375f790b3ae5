#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/interrupts.h"
#include "platform/pc/port_io.h"
#include "platform/run/program_end.h"
#include "support/end_of.h"
#include "support/fake_devices.h"
#include "support/fresh_runtime.h"
#include "support/recording_port.h"

// A fresh run's platform over a recording port. `seen` holds every access the
// program made, the controller's ports included; `port.log` only those that
// reached the printer ports.
class PortTest : public ::testing::Test, public PortObserver {
 protected:
  void SetUp() override {
    ResetRuntimeFor({.screen = screen, .clock = &clock, .ports = &port});
    SetPortObserver(this);
  }
  void TearDown() override { SetPortObserver(nullptr); }
  void ObservePortAccess(PortDirection direction, uint16_t address, uint8_t value) override {
    seen.push_back({direction, address, value});
  }

  static uint8_t Mask() { return ControllerRead(0x21); }

  FakeScreen screen;
  FakeClock clock;
  RecordingPort port;
  std::vector<PortAccess> seen;
};
