#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "front/program.h"
#include "platform/linux/linux_printer_ports.h"
#include "platform/pc/pulse_observer.h"
#include "platform/terminal/port_notes.h"
#include "support/emulated_kernel_ports.h"
#include "support/fake_devices.h"
#include "support/run_program.h"
#include "workbench/card_8255.h"
#include "workbench/eprom.h"
#include "workbench/interface_box.h"
#include "workbench/printer_port.h"
#include "workbench/sim_clock.h"

// The whole program on a machine whose kernel is the fake one: a printer
// port at 378h (parport0) with the interface box on it, the programmer card
// in slot 3 holding a 2716.
class PpdevProgramTest : public ::testing::Test {
 protected:
  PpdevProgramTest() : eprom(2048, 1000), card(eprom, clock) {
    box.Plug(3, card);
    connector.Attach(box);
    WireKernelToBox();
  }

  // The kernel's printer port reaches the box's connector.
  void WireKernelToBox() {
    kernel.portWritten = [this](PortRegister reg, uint8_t value) {
      connector.Write(static_cast<uint8_t>(reg), value);
    };
    kernel.status = [this] { return connector.Read(PrinterPort::kStatusRegister); };
  }

  struct Run {
    int code;
    std::string errors;
  };

  // "@name" stands for a file in the test's directory.
  Run RunKelvaro(const std::vector<std::string>& arguments, std::string keys = "\n") {
    screen = FakeScreen{};
    FakeKeyboard keyboard(std::move(keys));
    PortNotes notes;
    LinuxPrinterPorts ports(kernel, notes);
    SetPulseObserver(&ports.Pulses());
    FakeStderr errors;
    Machine machine{screen, keyboard, clock, ports, errors};
    int code = RunProgram(machine, dir.Named(arguments));
    SetPulseObserver(nullptr);
    output = screen.output;
    return {code, errors.output};
  }

  // The first calls the run made of the kernel.
  std::vector<std::string> FirstCalls(size_t count) const {
    return {kernel.calls.begin(), kernel.calls.begin() + std::min(count, kernel.calls.size())};
  }

  // Where a call stands among the run's calls; the number of calls if none.
  size_t IndexOf(const std::string& call) const {
    return static_cast<size_t>(std::find(kernel.calls.begin(), kernel.calls.end(), call) -
                               kernel.calls.begin());
  }

  EmulatedKernelPorts kernel;
  SimClock clock;
  Eprom eprom;
  Card8255 card;
  InterfaceBox box;
  PrinterPort connector;
  TempDir dir;
  FakeScreen screen;   // the run's screen, also while it runs
  std::string output;  // what the last run wrote on it
};
