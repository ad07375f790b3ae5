#pragma once
#include <array>
#include <cstdint>

#include "platform/pc/pc_facts.h"
#include "workbench/printer_port.h"

// A card in one of the box's slots, answering the slot's sixteen registers.
class SlotCard {
 public:
  virtual ~SlotCard() = default;
  virtual uint8_t ReadRegister(uint8_t index) = 0;  // index 0..15
  virtual void WriteRegister(uint8_t index, uint8_t value) = 0;
};

// The interface box on a printer port. It decodes the control lines' pin
// levels, never the register values behind them:
// - While Init is high the data lines are latched as the bus register number
//   (slot in the high half, the slot's register in the low half).
// - Select In going low while Strobe is low writes the data lines into that
//   register. The bus's write set-up (Strobe high), strobe (Strobe and
//   Select In low) and end (Select In released first) thus write once.
// - While Select In is low and Strobe high the box presents the register on
//   pins 11, 12, 13 and 15 (bits 3, 2, 1, 0 of the half, a high pin for a 1):
//   its low half while Auto Feed is low, its high half while Auto Feed is
//   high. At any other time it drives no status line.
// An empty slot drives nothing, so its registers read FFh.
class InterfaceBox : public PortPeripheral {
 public:
  void Plug(uint8_t slot, SlotCard& card);
  void OutputsChanged(const PortOutputPins& pins) override;
  PortInputPins Inputs() override;
  uint8_t LatchedRegister() const { return latchedRegister_; }
  uint8_t SelectedSlot() const;

 private:
  uint8_t ReadBusRegister(uint8_t busRegister);
  void WriteBusRegister(uint8_t busRegister, uint8_t value);
  std::array<SlotCard*, kHighestSlot + 1> slots_{};
  PortOutputPins pins_;  // as last seen
  uint8_t latchedRegister_ = 0;
};
