// Elektor: count(2) " " address(4) ":" then each data byte(2) followed by a
// blank, then checksum(4): the data bytes alone summed to 16 bits. A file has
// no end record; it ends with an empty line.
#include "records/formats.h"
#include "records/hex_text.h"
#include "records/record_fields.h"

namespace {

size_t LineLength(size_t count) { return 12 + 3 * count; }

uint8_t Count(std::string_view line) { return ByteField(line, 1); }

bool Recognises(std::string_view line) {
  return CharacterAt(line, 8, ':') && CharacterAt(line, 3, ' ');
}

std::string Write(uint16_t address, const std::vector<uint8_t>& data) {
  std::string line;
  line.reserve(LineLength(data.size()));
  line += HexByte(static_cast<uint8_t>(data.size()));
  line += ' ';
  line += HexWord(address);
  line += ':';
  for (uint8_t byte : data) {
    line += HexByte(byte);
    line += ' ';
  }
  line += HexWord(static_cast<uint16_t>(ByteSum(data)));
  return line;
}

// The blanks between the data bytes are not looked at.
bool FieldsAreHex(std::string_view line, size_t count) {
  bool hex = IsHexText(Field(line, 1, 2)) && IsHexText(Field(line, 4, 4)) &&
             IsHexText(Field(line, 3 * count + 9, 4));
  for (size_t i = 0; hex && i < count; ++i) hex = IsHexText(Field(line, 9 + 3 * i, 2));
  return hex;
}

ParsedLine Read(std::string_view line) {
  uint8_t count = Count(line);
  if (line.size() < LineLength(count)) return FaultyLine(LineFault::Cut);
  uint16_t address = WordField(line, 4);
  uint16_t checksum = WordField(line, 3 * count + 9);
  std::vector<uint8_t> data = ByteFields(line, count, 9, 3);
  if (static_cast<uint16_t>(ByteSum(data)) != checksum) return FaultyLine(LineFault::Checksum);
  if (!FieldsAreHex(line, count)) return FaultyLine(LineFault::NoHexDigit);
  return {RecordKind::Data, address, std::move(data)};
}

}  // namespace

constinit const FormatFacts kElektorFacts{Elektor, 80, "", Recognises, Write, Read};
