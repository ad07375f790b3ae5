#pragma once
#include <cstdint>

#include "platform/pc/printer_port_registers.h"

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
// cannot be written. Every access of a run passes here: the register accesses
// are inline.
class PrinterPort {
 public:
  static constexpr uint8_t kDataRegister = static_cast<uint8_t>(PortRegister::Data);
  static constexpr uint8_t kStatusRegister = static_cast<uint8_t>(PortRegister::Status);
  static constexpr uint8_t kControlRegister = static_cast<uint8_t>(PortRegister::Control);

  // Tells the peripheral the current pin levels at once.
  void Attach(PortPeripheral& peripheral);

  uint8_t Read(uint8_t offset) {
    switch (offset) {
      case kDataRegister:
        return data_;
      case kStatusRegister:
        return StatusRegister();
      default:
        return control_;
    }
  }

  void Write(uint8_t offset, uint8_t value) {
    if (offset == kDataRegister) {
      data_ = value;
    } else if (offset == kControlRegister) {
      control_ = value;
    } else {
      return;  // the status register has no latch
    }
    if (peripheral_ != nullptr) peripheral_->OutputsChanged(Outputs());
  }

  PortOutputPins Outputs() const {
    PortOutputPins pins;
    pins.data = data_;
    // Strobe, Auto Feed and Select In are inverted between register and pin.
    pins.strobe = (control_ & kStrobeBit) == 0;
    pins.autoFeed = (control_ & kAutoFeedBit) == 0;
    pins.init = (control_ & kInitBit) != 0;
    pins.selectIn = (control_ & kSelectInBit) == 0;
    return pins;
  }

 private:
  static constexpr uint8_t kStrobeBit = 0x01;
  static constexpr uint8_t kAutoFeedBit = 0x02;
  static constexpr uint8_t kInitBit = 0x04;
  static constexpr uint8_t kSelectInBit = 0x08;

  uint8_t StatusRegister();
  PortPeripheral* peripheral_ = nullptr;
  uint8_t data_ = 0;
  uint8_t control_ = 0;
};
