/*
 * Builds the env command line that starts the real program with the emulation preloaded, then
 * reads the request log such a run leaves and judges from it how the device was left.
 */
#include "emulated_port.h"

#include <cstdlib>

#include "run_program.h"
#include "text_lines.h"

std::vector<std::string> RealOnEmulatedPort(const EmulatedPort& port,
                                            const std::vector<std::string>& arguments) {
  std::string workbench = kEveryCellInOnePulse;
  for (const std::string& option : port.workbench) workbench += " " + option;
  // A sanitized program checks that its runtime comes first; the emulation
  // is preloaded before it.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  // The option goes after the caller's own, joined by the colon that separates sanitizer options,
  // so those settings stay in force.
  std::string asan = std::string(sanitizer != nullptr ? sanitizer : "") + ":verify_asan_link_order=0";
  std::vector<std::string> command = {"/usr/bin/env",
                                      "LD_PRELOAD=" KELVARO_PPDEV_EMULATION_PATH,
                                      "ASAN_OPTIONS=" + asan,
                                      "KELVARO_PPDEV_SCENARIO=" + port.scenario,
                                      "KELVARO_PPDEV_WORKBENCH=" + workbench,
                                      "KELVARO_PPDEV_LOG=" + port.log,
                                      "KELVARO_PPDEV_PULSES=" + port.pulses,
                                      KELVARO_REAL_PATH};
  // The arguments follow the program's path, so env hands them to the program.
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

std::vector<std::string> LogLines(const std::string& file) {
  return Lines(ReadWholeFile(file));
}

// Replays the log with one flag for open and one for claimed. Only lines ending in ok count, so a
// refused claim changes nothing, and an empty log gives "".
std::string DeviceLeftBehind(const std::vector<std::string>& log) {
  bool open = false, claimed = false;
  for (const std::string& line : log) {
    if (line.starts_with("open /dev/parport") && line.ends_with(" ok")) open = true;
    if (line == "PPCLAIM ok") claimed = true;
    if (line == "PPRELEASE ok") claimed = false;
    if (line == "close ok") {
      if (claimed) return "closed with the port still claimed";
      open = false;
    }
  }
  // A claimed port is reported ahead of the open device it implies.
  if (claimed) return "the port is still claimed";
  return open ? "the device is still open" : "";
}
