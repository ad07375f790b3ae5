/*
 * Advances a CRC-32 by one table lookup per byte; the table is built at compile time.
 */
#include "jobs/crc32.h"

#include <array>

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320;

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Eight single-bit steps, lowest bit first as the reflected polynomial needs, folded into one
    // entry.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? kPolynomial ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

void Crc32::Add(uint8_t byte) { register_ = kTable[(register_ ^ byte) & 0xFF] ^ (register_ >> 8); }
