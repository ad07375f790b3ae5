#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "hardware/interface.h"
#include "platform/pc/port_io.h"
#include "platform/run/exit_chain.h"
#include "support/fake_devices.h"
#include "support/fresh_runtime.h"
#include "workbench/workbench.h"

// A fresh run's platform on the workbench, its clock and printer ports, with
// the interface attached at the port; the keys come from `keyboard` when one
// is set before the start.
class WorkbenchRunTest : public ::testing::Test {
 protected:
  void Start(const WorkbenchOptions& options, uint16_t portBase = 0x378, uint16_t settleCount = 3) {
    bench = std::make_unique<Workbench>(options);
    ResetRuntimeFor({.screen = screen, .keyboard = keyboard, .clock = &bench->SimulatedClock(),
                     .ports = bench.get()});
    SetPortObserver(bench.get());
    AttachInterface(portBase, 7, settleCount, nullptr);
  }
  void TearDown() override {
    SetPortObserver(nullptr);
    SetExitChainHead(nullptr);
  }
  FakeScreen screen;
  KeyboardBackend* keyboard = nullptr;
  std::unique_ptr<Workbench> bench;
};
