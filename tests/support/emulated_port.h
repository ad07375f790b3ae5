#pragma once
#include <string>
#include <vector>

// The real kelvaro on the preloaded emulation of the kernel's printer-port
// device (tests/ppdev_emulation): what the emulated machine has, what hangs
// on its ports, and where its logs of requests and of pulses go.
struct EmulatedPort {
  std::string scenario;                // "" for a machine that is ready
  std::vector<std::string> workbench;  // kelvaro-sim options, e.g. --chip FILE
  std::string log;                     // the request log's file, "" for none
  std::string pulses = {};             // the pulse log's file, "" for none
};

// The command that runs the real program with the emulation: through env(1),
// so that it fits RunWithPipes and RunInPty.
std::vector<std::string> RealOnEmulatedPort(const EmulatedPort& port,
                                            const std::vector<std::string>& arguments);

// The request log's lines, in order.
std::vector<std::string> LogLines(const std::string& file);

// How the program left the device: "" when every /dev/parportN it opened was
// closed again and every claim released before its close, else what was not.
std::string DeviceLeftBehind(const std::vector<std::string>& log);
