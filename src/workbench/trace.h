#pragma once
#include <cstdint>
#include <string>

#include "platform/pc/port_io.h"
#include "workbench/output_buffer.h"

// The trace of a run's port accesses, one line each:
//
//   TIME DIRECTION ADDRESS VALUE      e.g.  1042 out 037A 1B
//
// TIME is the simulated time in microseconds, decimal, when the access
// began; DIRECTION is "in" or "out"; ADDRESS four and VALUE two hex digits,
// upper case. The interrupt controller's ports 20h and 21h appear as well.
// After the run one last line tells what the run left in the interrupt
// controller:
//
//   TIME end mask MM vector0F default     (or "vector0F other")
//
// MM is the mask register (port 21h) in two hex digits; "default" when
// vector 0Fh is the handler every vector starts with.
class PortTrace {
 public:
  PortTrace() = default;
  PortTrace(const PortTrace&) = delete;
  PortTrace& operator=(const PortTrace&) = delete;

  // Creates the file or empties the one there, following no link (see
  // own_file.h); refuses the run when it cannot.
  void Open(const std::string& name);
  bool IsOpen() const { return output_.IsOpen(); }
  void Access(uint64_t time, PortDirection direction, uint16_t address, uint8_t value);
  // Writes the last line and closes the file; a failed write is reported on
  // stderr and leaves the run's exit code alone.
  void End(uint64_t time, uint8_t interruptMask, bool vectorIsDefault);

 private:
  OutputBuffer output_;
  std::string name_;
};
