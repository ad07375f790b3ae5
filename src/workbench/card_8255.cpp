/*
 * Models the programmer card's 8255 between the slot's registers and the EPROM. Writes fill the
 * latches or set the directions; reads of port A pass through to the EPROM once ports B and C
 * drive the address. A programming pulse spans two register writes: one to port A opens it, and
 * the next write closes it and hands it to the EPROM with its simulated length.
 */
#include "workbench/card_8255.h"

namespace {

constexpr uint8_t kUndriven = 0xFF;

constexpr uint8_t kPortA = 0;
constexpr uint8_t kPortB = 1;
constexpr uint8_t kPortC = 2;
constexpr uint8_t kControl = 3;

constexpr uint8_t kModeSet = 0x80;
constexpr uint8_t kPortAInput = 0x10;
constexpr uint8_t kPortCHighInput = 0x08;
constexpr uint8_t kPortBInput = 0x02;
constexpr uint8_t kPortCLowInput = 0x01;

}  // namespace

uint16_t Card8255::Address() const { return static_cast<uint16_t>(latchC_ << 8 | latchB_); }

uint8_t Card8255::ReadPortA() const {
  if (!portAInput_) return latchA_;
  return AddressDriven() ? eprom_.Read(Address()) : kUndriven;
}

uint8_t Card8255::ReadPortB() const { return portBInput_ ? kUndriven : latchB_; }

uint8_t Card8255::ReadPortC() const {
  uint8_t low = portCLowInput_ ? 0x0F : latchC_ & 0x0F;
  uint8_t high = portCHighInput_ ? 0xF0 : latchC_ & 0xF0;
  return high | low;
}

uint8_t Card8255::ReadRegister(uint8_t index) {
  switch (index) {
    case kPortA:
      return ReadPortA();
    case kPortB:
      return ReadPortB();
    case kPortC:
      return ReadPortC();
    default:
      return kUndriven;  // the control register cannot be read
  }
}

void Card8255::WriteRegister(uint8_t index, uint8_t value) {
  if (index > kControl) return;
  // This must come before the latches change and before a mode word reaches BeginAccess, so the
  // EPROM gets the finished pulse first. A write to register 4 or above has already returned and
  // leaves a pulse running.
  EndPulse();  // the lines change
  switch (index) {
    case kPortA:
      latchA_ = value;
      break;
    case kPortB:
      latchB_ = value;
      break;
    case kPortC:
      latchC_ = value;
      break;
    default:
      WriteControl(value);
      return;
  }
  if (index == kPortA && !portAInput_ && AddressDriven()) {
    pulsing_ = true;
    pulseStart_ = clock_.Now();
    // Address and data are kept as they were at the start, because the EPROM hears of the pulse
    // only when it ends.
    pulseAddress_ = Address();
    pulseValue_ = latchA_;
  }
}

void Card8255::WriteControl(uint8_t value) {
  if ((value & kModeSet) == 0) {
    // Bits 1 to 3 give the line and bit 0 its new level: 0Bh sets bit 5 of port C, which is
    // address bit 13; 0Ah clears it.
    uint8_t bit = static_cast<uint8_t>(1 << ((value >> 1) & 7));
    latchC_ = (value & 1) != 0 ? latchC_ | bit : latchC_ & ~bit;
    return;
  }
  eprom_.BeginAccess();
  portAInput_ = (value & kPortAInput) != 0;
  portBInput_ = (value & kPortBInput) != 0;
  portCLowInput_ = (value & kPortCLowInput) != 0;
  portCHighInput_ = (value & kPortCHighInput) != 0;
  latchA_ = latchB_ = latchC_ = 0;
}

void Card8255::EndPulse() {
  if (!pulsing_) return;
  pulsing_ = false;
  eprom_.Pulse(pulseAddress_, pulseValue_, clock_.Now() - pulseStart_);
}
