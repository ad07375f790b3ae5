#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hardware/chip_types.h"

// A cell whose bits in flippedBits read inverted now and then.
struct FlickeringCell {
  uint32_t address;
  uint8_t flippedBits;
};

struct WeakCell {
  uint32_t address;
  uint32_t pulsesNeeded;  // the cell takes pulses from this one on, 1 or more
};

// How the simulated PC is set up.
struct WorkbenchOptions {
  std::string chipFile;  // empty: a fresh erased chip that is not kept
  ChipType chipType = kDefaultChipType;
  uint8_t slot = 0;
  uint8_t boxPort = 1;  // printer port 1 to 3
  bool box = true;   // false: nothing on the port (cable off, box unpowered)
  bool card = true;  // false: the box's slots are empty
  bool programmingVoltage = true;
  uint32_t minimumPulseMs = 1;
  // Each cell's programming time is drawn from the type's datasheet figures
  // with the seed, unless one time is given for every cell.
  uint32_t seed = 1;
  std::optional<uint32_t> cellTimeMicroseconds;
  std::vector<WeakCell> weakCells;
  std::vector<FlickeringCell> flickeringCells;
  std::string traceFile;  // empty: no trace
  std::string vcdFile;    // empty: no pin dump
  bool stats = false;
  bool realTime = false;
};

struct WorkbenchCommandLine {
  WorkbenchOptions options;
  std::vector<std::string> programArguments;  // without the program's name
};

// argv[0] is the workbench's name. Options come first, as "--name value" or
// "--name=value"; "--" or the first argument that does not start with "--"
// ends them, and the rest is the program's own command line. A wrong option
// refuses the run (exit code 2) with one line on stderr.
WorkbenchCommandLine ParseWorkbenchOptions(int argc, const char* const* argv, std::string_view version);
