/*
 * Adds one byte to all the running sums and notes whether the cells follow one another; FFFFh then
 * 0000h does not count as consecutive.
 */
#include "jobs/cell_digest.h"

#include "hardware/card.h"

void CellDigest::Add(uint16_t cell, uint8_t byte) {
  if (count_ == 0) first_ = cell;
  else if (cell != last_ + 1) consecutive_ = false;
  last_ = cell;
  ++count_;
  if (byte != kErasedByte) onlyErased_ = false;
  sum_ = static_cast<uint16_t>(sum_ + byte);
  crc_.Add(byte);
  sha1_.Add(byte);
}
