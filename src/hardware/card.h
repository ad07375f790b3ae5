#pragma once
#include <cstdint>

// The programmer card: an 8255 at four bus registers from slot x 16 on.
struct CardState {
  uint8_t CardBase = 0;
  uint8_t BurnTime = 0;
  uint8_t VerifyRead = 0;  // what the last BurnCell's verify read back
};

extern CardState Card;

// What an erased cell holds.
constexpr uint8_t kErasedByte = 0xFF;
// Programming only clears bits: a cell that has a 1 wherever the value has
// one can take it without an erase.
constexpr bool CanTake(uint8_t held, uint8_t value) { return (held & value) == value; }

void SelectCard(uint8_t slot, uint8_t burnTime);
uint8_t ReadCell(uint16_t address);
// One programming pulse and one verify: true when the cell holds the value.
bool BurnCell(uint16_t address, uint8_t value);
// The same with a pulse of its own length, which may exceed a byte.
bool BurnCellFor(uint16_t address, uint8_t value, unsigned milliseconds);
// Whether an 8255 answers in the slot: what is written to its address
// latch reads back from a port it drives, where nothing on the bus gives FFh.
bool CardAnswers();
