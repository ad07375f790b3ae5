#pragma once
#include <cstdint>

#include "platform/printer_port_registers.h"

// Levels on the port's connector, true for high.
struct PortOutputPins {
  uint8_t data = 0;  // pins 2 to 9, bit 0 on pin 2
  bool strobe = true;     // pin 1
  bool autoFeed = true;   // pin 14
  bool init = false;      // pin 16
  bool selectIn = true;   // pin 17
};

// The status lines; a line that nothing drives is pulled high.
struct PortInputPins {
  bool busy = true;      // pin 11
  bool ack = true;       // pin 10
  bool paperEnd = true;  // pin 12
  bool select = true;    // pin 13
  bool error = true;     // pin 15
};

// What hangs on the connector: it sees the port's output pins and drives the
// status pins.
class PortPeripheral {
 public:
  virtual ~PortPeripheral() = default;
  // After every write to the data or control register.
  virtual void OutputsChanged(const PortOutputPins& pins) = 0;
  virtual PortInputPins Inputs() = 0;
};

// A standard PC printer port: data register at the base, status at +1,
// control at +2. The data register reads back its latch, the control
// register what was written; status bits 2..0 read 0. The status register
// cannot be written.
class PrinterPort {
 public:
  static constexpr uint8_t kDataRegister = static_cast<uint8_t>(PortRegister::Data);
  static constexpr uint8_t kStatusRegister = static_cast<uint8_t>(PortRegister::Status);
  static constexpr uint8_t kControlRegister = static_cast<uint8_t>(PortRegister::Control);

  // Tells the peripheral the current pin levels at once.
  void Attach(PortPeripheral& peripheral);
  uint8_t Read(uint8_t offset);
  void Write(uint8_t offset, uint8_t value);
  PortOutputPins Outputs() const;

 private:
  uint8_t StatusRegister();
  PortPeripheral* peripheral_ = nullptr;
  uint8_t data_ = 0;
  uint8_t control_ = 0;
};
