#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "workbench/output_buffer.h"
#include "workbench/printer_port.h"
#include "workbench/vcd_writer.h"

// What is on the box's printer-port cable, and the box's state worth seeing.
struct BoxPins {
  PortOutputPins outputs;
  PortInputPins inputs;  // as the box drives them
  uint8_t latchedRegister = 0;
  uint8_t selectedSlot = 0;
  bool pulse = false;  // the card's programming pulse
};

// The pin dump of a run: a Value Change Dump of BoxPins over simulated time,
// in two scopes. "connector": data[0] to data[7] (pins 2 to 9), Strobe,
// AutoFeed, Init, SelectIn, Ack, Busy, PaperEnd, Select, Error, each as its
// pin's level. "box": register[0] to register[7] (the latched register
// number), slot[0] to slot[3] (the slot it selects) and pulse.
class PinDump {
 public:
  PinDump() = default;
  PinDump(const PinDump&) = delete;
  PinDump& operator=(const PinDump&) = delete;

  // Creates the file or empties the one there, following no link (see
  // own_file.h), and writes the levels at time 0; refuses the run when it
  // cannot.
  void Open(const std::string& name, const BoxPins& pins);
  bool IsOpen() const { return output_.IsOpen(); }
  void Sample(uint64_t time, const BoxPins& pins);
  // Writes the time of the end and closes the file; a failed write is
  // reported on stderr and leaves the run's exit code alone.
  void End(uint64_t time);

 private:
  OutputBuffer output_;
  std::unique_ptr<VcdWriter> writer_;
  std::string name_;
};
