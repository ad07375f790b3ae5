/*
 * Checks the hexadecimal formatters against fixed tables, from zero through values that need
 * leading zeros to ones that fill the whole width.
 */
#include "texts/hex_number.h"

#include <gtest/gtest.h>

namespace {

TEST(HexNumberTest, UpperCaseFixedWidthThenH) {
  const struct {
    uint16_t value;
    const char* word;
    const char* byte;
  } cases[] = {{0x0000, "0000h", "00h"}, {0x1FFF, "1FFFh", "FFh"}, {0xA07F, "A07Fh", "7Fh"}, {0xFFFF, "FFFFh", "FFh"}};
  for (const auto& c : cases) {
    EXPECT_EQ(WordInHex(c.value), c.word);
    // The cast keeps the low eight bits, so 0x1FFF gives FFh and 0xA07F gives 7Fh.
    EXPECT_EQ(ByteInHex(static_cast<uint8_t>(c.value)), c.byte);
  }
}

// As crc32 and sha1sum print a checksum's word.
TEST(HexNumberTest, ADigestWordIsLowerCaseEightDigits) {
  const struct {
    uint32_t value;
    const char* word;
  } cases[] = {{0x0, "00000000"}, {0xCBF43926, "cbf43926"}, {0x0000ABCD, "0000abcd"}};
  for (const auto& c : cases) EXPECT_EQ(DigestWordInHex(c.value), c.word);
}

}  // namespace
