/*
 * Turns changes of the port's pins into register accesses on the card in the addressed slot.
 * OutputsChanged keeps the register number and the last pin levels, and Inputs works out the
 * status lines from these, asking the card afresh at each call.
 */
#include "workbench/interface_box.h"

namespace {

constexpr uint8_t kUndriven = 0xFF;

uint8_t SlotOf(uint8_t busRegister) { return busRegister >> 4; }
uint8_t IndexOf(uint8_t busRegister) { return busRegister & 0x0F; }

bool Bit(uint8_t value, int bit) { return ((value >> bit) & 1) != 0; }

}  // namespace

uint8_t InterfaceBox::SelectedSlot() const { return SlotOf(latchedRegister_); }

void InterfaceBox::Plug(uint8_t slot, SlotCard& card) { slots_.at(slot) = &card; }

void InterfaceBox::OutputsChanged(const PortOutputPins& pins) {
  if (pins.init) latchedRegister_ = pins.data;
  // Needs the previous levels, so pins_ is replaced only at the end. Testing for the low level
  // alone would write again at further pin changes.
  bool selectInFalls = pins_.selectIn && !pins.selectIn;
  if (selectInFalls && !pins.strobe) WriteBusRegister(latchedRegister_, pins.data);
  pins_ = pins;
}

PortInputPins InterfaceBox::Inputs() {
  PortInputPins lines;  // all high: driven by nothing
  if (pins_.selectIn || !pins_.strobe) return lines;
  uint8_t value = ReadBusRegister(latchedRegister_);
  // A register holding A5h with Auto Feed high gives the half 1010: Busy and Select high, PaperEnd
  // and Error low.
  uint8_t half = pins_.autoFeed ? value >> 4 : value & 0x0F;
  lines.busy = Bit(half, 3);
  lines.paperEnd = Bit(half, 2);
  lines.select = Bit(half, 1);
  lines.error = Bit(half, 0);
  return lines;
}

uint8_t InterfaceBox::ReadBusRegister(uint8_t busRegister) {
  SlotCard* card = slots_[SlotOf(busRegister)];
  return card != nullptr ? card->ReadRegister(IndexOf(busRegister)) : kUndriven;
}

void InterfaceBox::WriteBusRegister(uint8_t busRegister, uint8_t value) {
  SlotCard* card = slots_[SlotOf(busRegister)];
  if (card != nullptr) card->WriteRegister(IndexOf(busRegister), value);
}
