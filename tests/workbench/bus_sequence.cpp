/*
 * Each transfer first puts the register number on the data port and strobes it over the control
 * port. A write then sends the value whole, while a read fetches two status bytes, low half first,
 * for NibblesToByte to join. The order of port accesses is the protocol, so no step can move.
 */
#include "bus_sequence.h"

namespace {

uint8_t Half(uint8_t status) {
  return static_cast<uint8_t>(((status >> 4) & 0x08) | ((status >> 3) & 0x07));
}

}  // namespace

uint8_t NibblesToByte(uint8_t first, uint8_t second) {
  // Status bytes 10h and A8h give the halves 2 and Dh, joined D2h; 88h flips both inverted bits
  // back: 5Ah.
  return static_cast<uint8_t>((Half(second) << 4 | Half(first)) ^ 0x88);
}

void BusSequence::SettleWait() {
  for (unsigned read = 0; read < settleCount; ++read) ports.Read(base + 2);
}

void BusSequence::Write(uint8_t busRegister, uint8_t value) {
  ports.Write(base, busRegister);
  ports.Write(base + 2, control.registerStrobe);
  SettleWait();
  ports.Write(base + 2, control.idle);
  ports.Write(base + 2, control.writeSetUp);
  ports.Write(base, value);
  ports.Write(base + 2, control.writeStrobe);
  SettleWait();
  ports.Write(base + 2, control.writeEnd);
  SettleWait();
  ports.Write(base + 2, control.idle);
}

uint8_t BusSequence::Read(uint8_t busRegister) {
  ports.Write(base, busRegister);
  ports.Write(base + 2, control.registerStrobe);
  SettleWait();
  ports.Write(base + 2, control.idle);
  ports.Write(base + 2, control.readLow);
  SettleWait();
  uint8_t first = ports.Read(base + 1);
  ports.Write(base + 2, control.readHigh);
  SettleWait();
  uint8_t second = ports.Read(base + 1);
  ports.Write(base + 2, control.idle);
  return NibblesToByte(first, second);
}
