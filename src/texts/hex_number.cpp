#include "texts/hex_number.h"

namespace {

std::string Digits(uint32_t value, int count) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits(static_cast<size_t>(count), '0');
  for (int i = count - 1; i >= 0; --i, value >>= 4) digits[static_cast<size_t>(i)] = kDigits[value & 0x0F];
  return digits;
}

}  // namespace

std::string WordInHex(uint16_t value) { return Digits(value, 4) + "h"; }

std::string ByteInHex(uint8_t value) { return Digits(value, 2) + "h"; }
