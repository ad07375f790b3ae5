/*
 * Cuts fields out of a record line by position, turns them into numbers and adds up bytes for the
 * checksums. The numeric readers all fetch their text through Field, so its bounds check covers
 * them too.
 */
#include "records/record_fields.h"

#include "records/hex_text.h"

std::string_view Field(std::string_view line, size_t position, size_t width) {
  // Position 0 would wrap to a huge offset below, and substr throws when the start lies beyond the
  // end.
  if (position == 0 || position > line.size()) return {};
  return line.substr(position - 1, width);
}

bool CharacterAt(std::string_view line, size_t position, char expected) {
  return position >= 1 && position <= line.size() && line[position - 1] == expected;
}

uint8_t ByteField(std::string_view line, size_t position) {
  return static_cast<uint8_t>(HexValue(Field(line, position, 2)));
}

uint16_t WordField(std::string_view line, size_t position) {
  return HexValue(Field(line, position, 4));
}

std::vector<uint8_t> ByteFields(std::string_view line, size_t count, size_t firstPosition,
                                size_t step) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = ByteField(line, firstPosition + i * step);
  return bytes;
}

unsigned AddressByteSum(uint16_t address) { return (address >> 8) + (address & 0xFFu); }

unsigned ByteSum(const std::vector<uint8_t>& bytes) {
  unsigned sum = 0;
  for (uint8_t byte : bytes) sum += byte;
  return sum;
}
