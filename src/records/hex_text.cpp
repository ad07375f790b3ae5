#include "records/hex_text.h"

#include <cctype>

#include "platform/number.h"

namespace {

char Digit(unsigned nibble) {
  return static_cast<char>(nibble <= 9 ? 0x30 + nibble : 0x37 + nibble);
}

// Codes that are no digits wrap modulo 256 into some value; the record's
// checksum is what catches them.
uint8_t DigitValue(uint8_t code) {
  return static_cast<uint8_t>(code > '9' ? code - 0x37 : code - 0x30);
}

}  // namespace

std::string HexByte(uint8_t value) { return {Digit(value >> 4), Digit(value & 0x0F)}; }

std::string HexWord(uint16_t value) {
  return HexByte(static_cast<uint8_t>(value >> 8)) + HexByte(static_cast<uint8_t>(value));
}

uint16_t HexValue(std::string_view text) {
  uint16_t value = 0;
  for (char c : text) {
    uint8_t digit = DigitValue(static_cast<uint8_t>(UpCase(c)));
    value = static_cast<uint16_t>((value << 4) | digit);
  }
  return value;
}

bool IsHexText(std::string_view text) {
  for (char c : text)
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
  return true;
}
