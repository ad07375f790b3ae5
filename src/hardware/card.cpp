#include "hardware/card.h"

#include <cstdint>
#include <string>

#include "hardware/bus.h"
#include "platform/clock/delay.h"
#include "platform/pc/pc_facts.h"
#include "platform/pc/pulse_observer.h"
#include "platform/run/program_end.h"
#include "platform/run/run_state.h"

// Zeroed by the runtime's initialisation at start-up; the card has none of its own.
CardState Card;

namespace {

const RunStateReset cardReset([] { Card = CardState{}; });

// 8255 mode words, all in mode 0.
constexpr uint8_t kAllInputs = 0x9B;
constexpr uint8_t kAddressOutDataIn = 0x90;
constexpr uint8_t kAllOutputs = 0x80;

uint8_t PortA() { return Card.CardBase; }
uint8_t PortB() { return Card.CardBase + 1; }
uint8_t PortC() { return Card.CardBase + 2; }
uint8_t ControlWord() { return Card.CardBase + 3; }

void SendAddress(uint16_t address) {
  BusWrite(PortB(), static_cast<uint8_t>(address & 0xFF));
  BusWrite(PortC(), static_cast<uint8_t>(address >> 8));
}

// Port A shows the cell once the mode word 90h is in.
uint8_t ReadAddressed(uint16_t address) {
  SendAddress(address);
  return BusRead(PortA());
}

}  // namespace

void SelectCard(uint8_t slot, uint8_t burnTime) {
  if (slot > kHighestSlot) ConsistencyStop("card slot above " + std::to_string(kHighestSlot));
  Card.CardBase = static_cast<uint8_t>(slot * 16);
  Card.BurnTime = burnTime;
  BusRead(PortA());
  BusWrite(ControlWord(), kAllInputs);
}

uint8_t ReadCell(uint16_t address) {
  BusWrite(ControlWord(), kAddressOutDataIn);
  uint8_t value = ReadAddressed(address);
  BusWrite(ControlWord(), kAllInputs);
  return value;
}

bool BurnCell(uint16_t address, uint8_t value) { return BurnCellFor(address, value, Card.BurnTime); }

// The programming time is the wait between the data byte and the mode word
// that turns port A back to input; the pulse is told from the start of the
// one's transfer to the end of the other's.
bool BurnCellFor(uint16_t address, uint8_t value, unsigned milliseconds) {
  BusWrite(ControlWord(), kAllOutputs);
  SendAddress(address);
  PulseBegins();
  BusWrite(PortA(), value);
  Delay(milliseconds);
  BusWrite(ControlWord(), kAddressOutDataIn);
  PulseEnded(address, milliseconds);
  Card.VerifyRead = ReadAddressed(address);
  BusWrite(ControlWord(), kAllInputs);
  return Card.VerifyRead == value;
}

bool CardAnswers() {
  BusWrite(ControlWord(), kAddressOutDataIn);
  bool answers = true;
  for (uint8_t pattern : {uint8_t{0x55}, uint8_t{0xAA}}) {
    BusWrite(PortB(), pattern);
    if (BusRead(PortB()) != pattern) answers = false;
  }
  BusWrite(ControlWord(), kAllInputs);
  return answers;
}
