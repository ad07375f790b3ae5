/*
 * Builds the status byte from the levels a peripheral drives, and shows a newly attached
 * peripheral the output pins without waiting for a write.
 */
#include "workbench/printer_port.h"

namespace {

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

uint8_t PrinterPort::StatusRegister() {
  // With nothing attached the default pins are high, so the register reads 78h: Busy's bit clear,
  // the other four set.
  PortInputPins pins = peripheral_ != nullptr ? peripheral_->Inputs() : PortInputPins{};
  // Busy is inverted between pin and register.
  return BitIf(!pins.busy, kBusyBit) | BitIf(pins.ack, kAckBit) |
         BitIf(pins.paperEnd, kPaperEndBit) | BitIf(pins.select, kSelectBit) |
         BitIf(pins.error, kErrorBit);
}
