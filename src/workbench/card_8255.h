#pragma once
#include <cstdint>

#include "workbench/eprom.h"
#include "workbench/interface_box.h"
#include "workbench/sim_clock.h"

// The programmer card: an 8255 at the slot's registers 0 to 3 (ports A, B, C
// and the control register); registers 4 to 15 drive nothing. Port A carries
// the EPROM's data, port B address bits 0..7, port C bits 8..15.
//
// A mode word (bit 7 set) sets the ports' directions and clears the output
// latches; only mode 0 is modelled, so the group mode bits are ignored. A
// control word with bit 7 clear sets or clears one bit of port C's latch.
//
// Reading port A as an input while ports B and C are outputs gives the EPROM
// cell they address; with the address lines not driven port A reads FFh, as
// do ports B and C as inputs. An output port reads its latch.
//
// With every port an output (mode 80h), a write to port A starts a
// programming pulse with the address and data then on the lines. The next
// write to any of the four registers ends it (normally the mode word 90h);
// the pulse lasts the simulated time in between.
class Card8255 : public SlotCard {
 public:
  Card8255(Eprom& eprom, const SimClock& clock) : eprom_(eprom), clock_(clock) {}
  uint8_t ReadRegister(uint8_t index) override;
  void WriteRegister(uint8_t index, uint8_t value) override;
  bool Pulsing() const { return pulsing_; }

 private:
  void WriteControl(uint8_t value);
  void EndPulse();
  bool AddressDriven() const { return !portBInput_ && !portCLowInput_ && !portCHighInput_; }
  uint16_t Address() const;
  uint8_t ReadPortA() const;
  uint8_t ReadPortB() const;
  uint8_t ReadPortC() const;

  Eprom& eprom_;
  const SimClock& clock_;
  uint8_t latchA_ = 0;
  uint8_t latchB_ = 0;
  uint8_t latchC_ = 0;
  // After reset every port is an input.
  bool portAInput_ = true;
  bool portBInput_ = true;
  bool portCLowInput_ = true;
  bool portCHighInput_ = true;
  bool pulsing_ = false;
  uint64_t pulseStart_ = 0;
  uint16_t pulseAddress_ = 0;
  uint8_t pulseValue_ = 0;
};
