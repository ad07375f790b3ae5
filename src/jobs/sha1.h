#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// SHA-1 (FIPS 180), fed a byte at a time, as `sha1sum` and the ROM lists
// name a dump.
class Sha1 {
 public:
  void Add(uint8_t byte);
  // The digest of what was added so far, as five words, most significant
  // first; adding may go on after.
  std::array<uint32_t, 5> Digest() const;

 private:
  void Compress();
  std::array<uint32_t, 5> state_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::array<uint8_t, 64> block_{};
  size_t filled_ = 0;
  uint64_t bytes_ = 0;
};
