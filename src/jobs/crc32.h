#pragma once
#include <cstdint>

// The CRC-32 of zip, gzip and PNG (reflected polynomial EDB88320h), as the
// ROM lists and `crc32` give it; kept running a byte at a time.
class Crc32 {
 public:
  void Add(uint8_t byte);
  uint32_t Value() const { return ~register_; }

 private:
  uint32_t register_ = 0xFFFFFFFF;
};
