#include "records/hex_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Printf(const char* pattern, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

TEST(HexText, BytesAndWordsAreUpperCaseWithLeadingZeros) {
  for (unsigned value = 0; value <= 0xFF; ++value)
    ASSERT_EQ(HexByte(static_cast<uint8_t>(value)), Printf("%02X", value));
  for (unsigned value = 0; value <= 0xFFFF; ++value)
    ASSERT_EQ(HexWord(static_cast<uint16_t>(value)), Printf("%04X", value));
}

TEST(HexText, ValueReadsBackEveryWordInEitherCase) {
  for (unsigned value = 0; value <= 0xFFFF; ++value) {
    std::string upper = Printf("%04X", value);
    std::string lower = Printf("%04x", value);
    ASSERT_EQ(HexValue(upper), value) << upper;
    ASSERT_EQ(HexValue(lower), value) << lower;
  }
}

// What a single character is worth, by ranges of its code after upper-casing.
struct DigitRange {
  unsigned firstCode, lastCode, firstValue;
};
constexpr DigitRange kDigitRanges[] = {
    {0x30, 0x39, 0},     // 0 to 9
    {0x41, 0x46, 10},    // A to F
    {0x61, 0x66, 10},    // a to f
    {0x47, 0x5A, 16},    // G to Z
    {0x67, 0x7A, 16},    // g to z
    {0x3A, 0x40, 3},     // colon to at sign
    {0x5B, 0x60, 36},    // [ to `
    {0x7B, 0x7F, 68},    // { to 7Fh
    {0x00, 0x1F, 0xD0},  // control characters
    {0x20, 0x2F, 0xF0},  // blank and ! to /
    {0x80, 0xFF, 0x49},
};

TEST(HexText, EveryCharacterHasADigitValue) {
  int covered = 0;
  for (const DigitRange& range : kDigitRanges) {
    for (unsigned code = range.firstCode; code <= range.lastCode; ++code, ++covered) {
      std::string text(1, static_cast<char>(code));
      EXPECT_EQ(HexValue(text), range.firstValue + (code - range.firstCode)) << "code " << code;
    }
  }
  EXPECT_EQ(covered, 256);
}

struct ValueCase {
  std::string text;
  uint16_t value;
};

TEST(HexText, ValueOfTexts) {
  const ValueCase cases[] = {
      {"", 0},
      {"ff", 0xFF},
      {"FF", 0xFF},
      {"0100", 0x100},
      {"FFFF", 0xFFFF},
      {"12345", 0x2345},  // the first digit leaves the 16 bits
      {"G0", 0x100},
      {"1g", 0x10},       // 10h OR 10h
      {" 1", 0xF01},
      {"1 ", 0xF0},
      {"/", 0xFF},
      {":", 3},
      {"zz", 0x233},      // 230h OR 23h: the digits overlap
      {std::string("\x80", 1), 0x49},
  };
  for (const ValueCase& c : cases) EXPECT_EQ(HexValue(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
