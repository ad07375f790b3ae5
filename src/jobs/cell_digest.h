#pragma once
#include <array>
#include <cstdint>

#include "jobs/crc32.h"
#include "jobs/sha1.h"

// The cells a job met, in the order it met them, summed as the standard
// tools sum a file of their bytes: the 16-bit byte sum of a chip's label,
// CRC-32 and SHA-1.
class CellDigest {
 public:
  void Add(uint16_t cell, uint8_t byte);
  int32_t Count() const { return count_; }
  uint16_t First() const { return first_; }
  uint16_t Last() const { return last_; }
  // Every cell the one after the cell before: the digest is a range's.
  bool Consecutive() const { return consecutive_; }
  bool OnlyErased() const { return onlyErased_; }
  uint16_t Sum16() const { return sum_; }
  uint32_t Crc() const { return crc_.Value(); }
  std::array<uint32_t, 5> Sha1Digest() const { return sha1_.Digest(); }

 private:
  int32_t count_ = 0;
  uint16_t first_ = 0;
  uint16_t last_ = 0;
  bool consecutive_ = true;
  bool onlyErased_ = true;
  uint16_t sum_ = 0;
  Crc32 crc_;
  Sha1 sha1_;
};
