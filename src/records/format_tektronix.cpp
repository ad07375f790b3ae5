// Tektronix: "/" address(4) count(2) header checksum(2) data(2 each) data
// checksum(2). Header checksum: count + address bytes; data checksum: the
// data bytes; both 8-bit sums of byte values, not complemented. Other tools
// sum the values of the single hex digits of the same fields instead: the
// writer keeps the byte sums, the reader takes a line whose two checksums
// are right by either rule. A record of count 0 is the end record, its
// address the start address; it needs no data checksum.
#include "records/formats.h"
#include "records/hex_text.h"
#include "records/record_fields.h"

namespace {

constexpr size_t kEndLength = 9;

size_t LineLength(size_t count) { return count == 0 ? kEndLength : 11 + 2 * count; }

uint8_t Count(std::string_view line) { return ByteField(line, 6); }

bool Recognises(std::string_view line) { return CharacterAt(line, 1, '/'); }

uint8_t HeaderSum(uint8_t count, uint16_t address) {
  return static_cast<uint8_t>(count + AddressByteSum(address));
}

// The standard rule: the digits' values, address and count for the header.
uint8_t DigitSum(std::string_view line, size_t position, size_t digits) {
  unsigned sum = 0;
  for (size_t i = 0; i < digits; ++i) sum += HexValue(Field(line, position + i, 1));
  return static_cast<uint8_t>(sum);
}

std::string Write(uint16_t address, const std::vector<uint8_t>& data) {
  auto count = static_cast<uint8_t>(data.size());
  std::string line;
  line.reserve(LineLength(data.size()));
  line += '/';
  line += HexWord(address);
  line += HexByte(count);
  line += HexByte(HeaderSum(count, address));
  for (uint8_t byte : data) line += HexByte(byte);
  line += HexByte(static_cast<uint8_t>(ByteSum(data)));
  return line;
}

// The header is checked before any data byte is decoded; both checksums
// must be right by the same rule.
ParsedLine Read(std::string_view line) {
  uint8_t count = Count(line);
  size_t length = LineLength(count);
  if (line.size() < length) return FaultyLine(LineFault::Cut);
  uint16_t address = WordField(line, 2);
  uint8_t header = ByteField(line, 8);
  bool byteRule = header == HeaderSum(count, address);
  bool digitRule = header == DigitSum(line, 2, 6);
  if (!byteRule && !digitRule) return FaultyLine(LineFault::Checksum);
  if (count == 0) {
    if (!IsHexText(Field(line, 2, kEndLength - 1))) return FaultyLine(LineFault::NoHexDigit);
    return {RecordKind::End, address};
  }
  uint8_t dataChecksum = ByteField(line, 2 * count + 10);
  std::vector<uint8_t> data = ByteFields(line, count, 10, 2);
  bool dataRight = (byteRule && static_cast<uint8_t>(ByteSum(data)) == dataChecksum) ||
                   (digitRule && DigitSum(line, 10, 2 * count) == dataChecksum);
  if (!dataRight) return FaultyLine(LineFault::Checksum);
  if (!IsHexText(Field(line, 2, length - 1))) return FaultyLine(LineFault::NoHexDigit);
  return {RecordKind::Data, address, std::move(data)};
}

}  // namespace

constinit const FormatFacts kTektronixFacts{Tektronix, 121, "/00000000", Recognises, Write, Read};
