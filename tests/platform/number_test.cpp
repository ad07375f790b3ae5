/*
 * Checks the conversion of decimal and $-prefixed hexadecimal text to a 32-bit signed number, and
 * the upper-casing of single characters. The number cases are tables of text, expected value and
 * expected error position, all run through one parameterized test.
 */
#include "platform/number.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The error position counts from 1, so 0 is free to mean success. With an error the expected value
// is 0, never a partly read number: "12a" gives 0 and position 3.
struct NumberCase {
  std::string text;
  int32_t value;
  int errorPosition;
};

// Found by the test library through the argument's type; a failing case then shows its text
// instead of the raw bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class NumberFromTextTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberFromTextTest, GivesValueOrErrorPosition) {
  const NumberCase& c = GetParam();
  NumberResult result = NumberFromText(c.text);
  EXPECT_EQ(result.value, c.value);
  EXPECT_EQ(result.errorPosition, c.errorPosition);
}

// Leading zeros do not count towards overflow, and the lowest value is accepted although its
// digits without the sign would not fit.
INSTANTIATE_TEST_SUITE_P(Decimal, NumberFromTextTest, testing::Values(
    NumberCase{"0", 0, 0},
    NumberCase{"17", 17, 0},
    NumberCase{"+3", 3, 0},
    NumberCase{"-1", -1, 0},
    NumberCase{"00042", 42, 0},
    NumberCase{"   65537", 65537, 0},
    NumberCase{"2147483647", 2147483647, 0},
    NumberCase{"-2147483648", INT32_MIN, 0},
    NumberCase{"+0000000000002147483647", 2147483647, 0}));

// Hexadecimal digits fill the 32-bit pattern, sign bit included: $FFFFFFFF is -1, and a minus
// before it negates that to 1.
INSTANTIATE_TEST_SUITE_P(Hex, NumberFromTextTest, testing::Values(
    NumberCase{"$2", 2, 0},
    NumberCase{"$F", 15, 0},
    NumberCase{"$ff", 255, 0},
    NumberCase{"$aBcD", 0xABCD, 0},
    NumberCase{"  $10", 16, 0},
    NumberCase{"-$10", -16, 0},
    NumberCase{"+$7FFFFFFF", 2147483647, 0},
    NumberCase{"$80000000", INT32_MIN, 0},
    NumberCase{"$FFFFFFFF", -1, 0},
    NumberCase{"-$FFFFFFFF", 1, 0},
    NumberCase{"$000000000001", 1, 0}));

// The position is that of the first character that cannot be used; an
// expected digit missing at the end is one behind the text.
INSTANTIATE_TEST_SUITE_P(Errors, NumberFromTextTest, testing::Values(
    NumberCase{"", 0, 1},
    NumberCase{"   ", 0, 4},
    NumberCase{"+", 0, 2},
    NumberCase{"-", 0, 2},
    NumberCase{"$", 0, 2},
    NumberCase{"-$", 0, 3},
    NumberCase{"12a", 0, 3},
    NumberCase{"a12", 0, 1},
    NumberCase{"1 ", 0, 2},
    NumberCase{"1 2", 0, 2},
    NumberCase{"- 1", 0, 2},
    NumberCase{"+-1", 0, 2},
    NumberCase{"1$2", 0, 2},
    NumberCase{"$$1", 0, 2},
    NumberCase{"$1G", 0, 3},
    NumberCase{"0x10", 0, 2},
    NumberCase{"1.5", 0, 2},
    NumberCase{"\t1", 0, 1},
    NumberCase{std::string("1\0", 2), 0, 2},
    NumberCase{"2147483648", 0, 10},
    NumberCase{"-2147483649", 0, 11},
    NumberCase{"99999999999", 0, 10},
    NumberCase{"$100000000", 0, 10},
    NumberCase{"-$123456789", 0, 11}));

TEST(UpCaseTest, ChangesOnlyLowerCaseLetters) {
  for (int code = 0; code < 256; ++code) {
    // Codes from 128 up turn negative where char is signed; they must come back unchanged too.
    char character = static_cast<char>(code);
    char expected = code >= 'a' && code <= 'z' ? static_cast<char>(code - 32) : character;
    EXPECT_EQ(UpCase(character), expected) << "code " << code;
  }
}

}  // namespace
