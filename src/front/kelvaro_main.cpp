// kelvaro: the program on this machine's printer ports.
#include <string>
#include <vector>

#include "front/program.h"
#include "platform/linux/linux_printer_ports.h"
#include "platform/linux/posix_terminal.h"
#include "platform/linux/real_clock.h"

// The program name in argv[0] is left out, so the vector starts with the first real argument.
// Machine holds only references to these four objects.
int main(int argc, char** argv) {
  PosixScreen screen;
  PosixKeyboard keyboard;
  RealClock clock;
  LinuxPrinterPorts ports;
  Machine machine{screen, keyboard, clock, ports};
  return RunProgram(machine, std::vector<std::string>(argv + 1, argv + argc));
}
