#include "workbench/printer_port.h"

namespace {

constexpr uint8_t kStrobeBit = 0x01;
constexpr uint8_t kAutoFeedBit = 0x02;
constexpr uint8_t kInitBit = 0x04;
constexpr uint8_t kSelectInBit = 0x08;

constexpr uint8_t kBusyBit = 0x80;
constexpr uint8_t kAckBit = 0x40;
constexpr uint8_t kPaperEndBit = 0x20;
constexpr uint8_t kSelectBit = 0x10;
constexpr uint8_t kErrorBit = 0x08;

uint8_t BitIf(bool condition, uint8_t bit) { return condition ? bit : 0; }

}  // namespace

void PrinterPort::Attach(PortPeripheral& peripheral) {
  peripheral_ = &peripheral;
  peripheral_->OutputsChanged(Outputs());
}

PortOutputPins PrinterPort::Outputs() const {
  PortOutputPins pins;
  pins.data = data_;
  // Strobe, Auto Feed and Select In are inverted between register and pin.
  pins.strobe = (control_ & kStrobeBit) == 0;
  pins.autoFeed = (control_ & kAutoFeedBit) == 0;
  pins.init = (control_ & kInitBit) != 0;
  pins.selectIn = (control_ & kSelectInBit) == 0;
  return pins;
}

uint8_t PrinterPort::StatusRegister() {
  PortInputPins pins = peripheral_ != nullptr ? peripheral_->Inputs() : PortInputPins{};
  // Busy is inverted between pin and register.
  return BitIf(!pins.busy, kBusyBit) | BitIf(pins.ack, kAckBit) |
         BitIf(pins.paperEnd, kPaperEndBit) | BitIf(pins.select, kSelectBit) |
         BitIf(pins.error, kErrorBit);
}

uint8_t PrinterPort::Read(uint8_t offset) {
  switch (offset) {
    case kDataRegister:
      return data_;
    case kStatusRegister:
      return StatusRegister();
    default:
      return control_;
  }
}

void PrinterPort::Write(uint8_t offset, uint8_t value) {
  if (offset == kDataRegister) {
    data_ = value;
  } else if (offset == kControlRegister) {
    control_ = value;
  } else {
    return;  // the status register has no latch
  }
  if (peripheral_ != nullptr) peripheral_->OutputsChanged(Outputs());
}
