#pragma once
#include <cstdint>

#include "platform/pc/port_io.h"

// The bus protocol's port sequences, written out step by step so that a test
// can change one control value and see what the box makes of it.
struct BusControlValues {
  uint8_t idle = 0x10;
  uint8_t registerStrobe = 0x14;
  uint8_t writeSetUp = 0x12;
  uint8_t writeStrobe = 0x1B;
  uint8_t writeEnd = 0x13;
  uint8_t readLow = 0x1A;
  uint8_t readHigh = 0x18;
};

struct BusSequence {
  PrinterPortBackend& ports;
  uint16_t base = 0x378;
  BusControlValues control{};
  unsigned settleCount = 3;

  void Write(uint8_t busRegister, uint8_t value);
  uint8_t Read(uint8_t busRegister);

 private:
  void SettleWait();
};

// The pin levels back from two status bytes: bit 7 inverted, bits 5, 4, 3.
uint8_t NibblesToByte(uint8_t first, uint8_t second);
