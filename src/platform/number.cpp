/*
 * Reads a signed 32-bit number from text, decimal or hex after "$", and tells where the text stops
 * being one. NumberFromText takes the blanks and the sign, then hands the index of the first digit
 * to one of two readers. Each must use up the whole text, so a trailing blank is an error too: "12
 * " fails at position 3.
 */
#include "platform/number.h"

#include <cstddef>

namespace {

// Worth of a hex digit, or -1.
int HexDigitValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  return -1;
}

bool IsDecimalDigit(char character) { return character >= '0' && character <= '9'; }

NumberResult Failure(size_t index) { return NumberResult{0, static_cast<int>(index) + 1}; }

// Hex digits from index to the end; the 32-bit pattern is kept as it is, so
// that eight F digits give -1.
NumberResult HexDigits(std::string_view text, size_t index, bool negative) {
  // No digits at all is an error one past the end: "$" alone gives position 2.
  if (index == text.size()) return Failure(index);
  uint64_t value = 0;
  for (; index < text.size(); ++index) {
    int digit = HexDigitValue(text[index]);
    if (digit < 0) return Failure(index);
    value = value * 16 + static_cast<uint64_t>(digit);
    // Tested after every digit, so value cannot outgrow its 64 bits however long the text is;
    // leading zeros do no harm.
    if (value > 0xFFFFFFFFu) return Failure(index);
  }
  uint32_t pattern = static_cast<uint32_t>(value);
  // Unsigned negation wraps without undefined behaviour: "-$1" becomes FFFFFFFFh, which is -1.
  if (negative) pattern = 0u - pattern;
  return NumberResult{static_cast<int32_t>(pattern), 0};
}

NumberResult DecimalDigits(std::string_view text, size_t index, bool negative) {
  if (index == text.size()) return Failure(index);
  // The negative range reaches one further: "-2147483648" is accepted, while "2147483648" fails at
  // its last digit, position 10.
  const uint64_t limit = negative ? 2147483648u : 2147483647u;
  uint64_t magnitude = 0;
  for (; index < text.size(); ++index) {
    if (!IsDecimalDigit(text[index])) return Failure(index);
    magnitude = magnitude * 10 + static_cast<uint64_t>(text[index] - '0');
    if (magnitude > limit) return Failure(index);
  }
  int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return NumberResult{static_cast<int32_t>(value), 0};
}

}  // namespace

NumberResult NumberFromText(std::string_view text) {
  size_t index = 0;
  while (index < text.size() && text[index] == ' ') ++index;
  bool negative = false;
  if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
    negative = text[index] == '-';
    ++index;
  }
  if (index < text.size() && text[index] == '$') return HexDigits(text, index + 1, negative);
  return DecimalDigits(text, index, negative);
}

char UpCase(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                              : character;
}
