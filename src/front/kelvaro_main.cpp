// kelvaro: the program on this machine's printer ports.
#include <string>
#include <vector>

#include "front/program.h"
#include "platform/linux/linux_printer_ports.h"
#include "platform/linux/posix_terminal.h"
#include "platform/linux/real_clock.h"
#include "platform/pc/pulse_observer.h"
#include "platform/run/standard_descriptors.h"
#include "platform/terminal/port_notes.h"

int main(int argc, char** argv) {
  OpenClosedStandardDescriptors();
  PosixScreen screen;
  PosixKeyboard keyboard;
  RealClock clock;
  PortNotes notes;
  LinuxPrinterPorts ports(LinuxKernel(), notes);
  // The pulse observer comes from ports, so it is set only once ports exists and before the run
  // that may burn.
  SetPulseObserver(&ports.Pulses());
  DescriptorStderr errors;
  Machine machine{screen, keyboard, clock, ports, errors};
  int code = RunProgram(machine, std::vector<std::string>(argv + 1, argv + argc));
  // Cleared while ports is still alive: it is a local of main, and the observer must not outlast
  // it.
  SetPulseObserver(nullptr);
  return code;
}
