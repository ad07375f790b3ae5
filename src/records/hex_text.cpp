#include "records/hex_text.h"

#include <cctype>

#include "platform/number.h"
#include "texts/hex_number.h"

namespace {

// Codes that are no digits wrap modulo 256 into some value; IsHexText is
// what tells them.
uint8_t DigitValue(uint8_t code) {
  return static_cast<uint8_t>(code > '9' ? code - 0x37 : code - 0x30);
}

}  // namespace

std::string HexByte(uint8_t value) { return HexDigits(value, 2); }

std::string HexWord(uint16_t value) { return HexDigits(value, 4); }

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
