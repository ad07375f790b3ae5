/*
 * Carries out one register transfer over the printer port. The register number goes out on the
 * data port and is strobed; then the value follows, or comes back as two halves on the status
 * port, low half first.
 */
#include "bus_sequence.h"

#include "support/port_by_address.h"

namespace {

// Moves bit 7 to bit 3 and bits 5 to 3 to bits 2 to 0; bit 6 is dropped.
uint8_t Half(uint8_t status) {
  return static_cast<uint8_t>(((status >> 4) & 0x08) | ((status >> 3) & 0x07));
}

}  // namespace

uint8_t NibblesToByte(uint8_t first, uint8_t second) {
  // The XOR turns the inverted top bit of each half back: A8h and 10h give Dh and 2h, and 2Dh ^
  // 88h is A5h.
  return static_cast<uint8_t>((Half(second) << 4 | Half(first)) ^ 0x88);
}

void BusSequence::SettleWait() {
  for (unsigned read = 0; read < settleCount; ++read) ReadAt(ports, base + 2);
}

void BusSequence::Write(uint8_t busRegister, uint8_t value) {
  WriteAt(ports, base, busRegister);
  WriteAt(ports, base + 2, control.registerStrobe);
  SettleWait();
  WriteAt(ports, base + 2, control.idle);
  WriteAt(ports, base + 2, control.writeSetUp);
  WriteAt(ports, base, value);
  WriteAt(ports, base + 2, control.writeStrobe);
  SettleWait();
  WriteAt(ports, base + 2, control.writeEnd);
  SettleWait();
  WriteAt(ports, base + 2, control.idle);
}

uint8_t BusSequence::Read(uint8_t busRegister) {
  WriteAt(ports, base, busRegister);
  WriteAt(ports, base + 2, control.registerStrobe);
  SettleWait();
  WriteAt(ports, base + 2, control.idle);
  WriteAt(ports, base + 2, control.readLow);
  SettleWait();
  uint8_t first = ReadAt(ports, base + 1);
  WriteAt(ports, base + 2, control.readHigh);
  SettleWait();
  uint8_t second = ReadAt(ports, base + 1);
  WriteAt(ports, base + 2, control.idle);
  return NibblesToByte(first, second);
}
