/*
 * Writes numbers as fixed-width hex text through one shared digit loop; the callers choose width,
 * case and suffix.
 */
#include "texts/hex_number.h"

namespace {

constexpr const char* kUpperDigits = "0123456789ABCDEF";
constexpr const char* kLowerDigits = "0123456789abcdef";

std::string Digits(uint32_t value, int count, const char* digitOf = kUpperDigits) {
  std::string digits(static_cast<size_t>(count), '0');
  // Fills from the right, four bits a step, so digits beyond count are dropped: 1FFFFh at count 4
  // gives "FFFF".
  for (int i = count - 1; i >= 0; --i, value >>= 4) digits[static_cast<size_t>(i)] = digitOf[value & 0x0F];
  return digits;
}

}  // namespace

std::string HexDigits(uint32_t value, int count) { return Digits(value, count); }

std::string WordInHex(uint16_t value) { return Digits(value, 4) + "h"; }

std::string ByteInHex(uint8_t value) { return Digits(value, 2) + "h"; }

std::string DigestWordInHex(uint32_t value) { return Digits(value, 8, kLowerDigits); }
