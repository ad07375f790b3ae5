#include "hardware/bus.h"

#include "hardware/interface.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/port_io.h"

namespace {

// Control register values; bit 4 keeps the port's interrupt enabled throughout.
constexpr uint8_t kRegisterStrobe = 0x14;
constexpr uint8_t kWriteSetUp = 0x12;
constexpr uint8_t kWriteStrobe = 0x1B;
constexpr uint8_t kWriteStrobeEnds = 0x13;
constexpr uint8_t kReadLowHalf = 0x1A;
constexpr uint8_t kReadHighHalf = 0x18;


void Control(uint8_t value) { PortOut(ControlRegister(), value); }

// The register number goes out on the data lines while Init is high.
void SelectRegister(uint8_t busRegister) {
  PortOut(DataRegister(), busRegister);
  Control(kRegisterStrobe);
  SettleWait();
  Control(kControlIdle);
}

uint8_t SampleHalf(uint8_t control) {
  Control(control);
  SettleWait();
  return PortIn(StatusRegister());
}

// Four status bits in the order 7, 5, 4, 3.
uint8_t Half(uint8_t status) { return ((status >> 4) & 0x08) | ((status >> 3) & 0x07); }

}  // namespace

void BusWrite(uint8_t busRegister, uint8_t value) {
  DisableInterrupts();
  SelectRegister(busRegister);
  Control(kWriteSetUp);
  PortOut(DataRegister(), value);
  Control(kWriteStrobe);
  SettleWait();
  Control(kWriteStrobeEnds);
  SettleWait();
  Control(kControlIdle);
  EnableInterrupts();
}

uint8_t BusRead(uint8_t busRegister) {
  DisableInterrupts();
  SelectRegister(busRegister);
  uint8_t first = SampleHalf(kReadLowHalf);
  uint8_t second = SampleHalf(kReadHighHalf);
  Control(kControlIdle);
  uint8_t value = AssembleNibbles(first, second);
  EnableInterrupts();
  return value;
}

// Counted in port reads: the box's timing follows the port, not the processor.
void SettleWait() {
  for (uint16_t i = 0; i < Interface.SettleCount; ++i) PortIn(ControlRegister());
}

// The port inverts pin 11 in status bit 7; the XOR gives every pin's level back.
uint8_t AssembleNibbles(uint8_t first, uint8_t second) {
  return static_cast<uint8_t>(((Half(second) << 4) | Half(first)) ^ 0x88);
}
