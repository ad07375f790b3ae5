// Intel: ":" count(2) address(4) type(2) data(2 each) checksum(2). The
// checksum is the two's complement of count + address bytes + type + data,
// so the whole record sums to 0 modulo 256. Types: 00 data, 01 end, 02 and
// 04 a base address for the data records after them (segment: times 16,
// linear: times 10000h), 03 and 05 a start address.
#include "records/formats.h"
#include "records/hex_text.h"
#include "records/record_fields.h"

namespace {

// Besides the data there are the colon, count (2), address (4), type (2) and checksum (2), 11
// characters; 16 data bytes make 43.
size_t LineLength(size_t count) { return 11 + 2 * count; }

uint8_t Count(std::string_view line) { return ByteField(line, 2); }

bool Recognises(std::string_view line) { return CharacterAt(line, 1, ':'); }

std::string Write(uint16_t address, const std::vector<uint8_t>& data) {
  auto count = static_cast<uint8_t>(data.size());
  unsigned sum = count + AddressByteSum(address) + ByteSum(data);
  std::string line;
  line.reserve(LineLength(data.size()));
  line += ':';
  line += HexByte(count);
  line += HexWord(address);
  line += "00";
  for (uint8_t byte : data) line += HexByte(byte);
  // Count 1, address 0x0100 and data 05 sum to 7, giving F9. A low byte of 0 gives 0x100, which
  // the cast cuts to 00.
  line += HexByte(static_cast<uint8_t>(0x100 - (sum & 0xFF)));
  return line;
}

uint32_t BaseValue(const std::vector<uint8_t>& data) { return uint32_t{data[0]} << 8 | data[1]; }

bool IsBase(uint8_t type) { return type == 0x02 || type == 0x04; }

ParsedLine Typed(uint8_t type, uint16_t address, std::vector<uint8_t> data) {
  // A base of other than two bytes would be taken by its low bits alone.
  if (IsBase(type) && data.size() != 2) return FaultyLine(LineFault::IntelBase);
  switch (type) {
    case 0x00: return {RecordKind::Data, address, std::move(data)};
    case 0x01: return {RecordKind::End};
    case 0x02: return {RecordKind::Base, BaseValue(data) << 4};
    case 0x04: return {RecordKind::Base, BaseValue(data) << 16};
    case 0x03:
    case 0x05: return {RecordKind::NoData};
  }
  return FaultyLine(LineFault::IntelType);
}

ParsedLine Read(std::string_view line) {
  uint8_t count = Count(line);
  if (line.size() < LineLength(count)) return FaultyLine(LineFault::Cut);
  uint16_t address = WordField(line, 4);
  uint8_t type = ByteField(line, 8);
  std::vector<uint8_t> data = ByteFields(line, count, 10, 2);
  uint8_t checksum = ByteField(line, 2 * count + 10);
  if ((count + AddressByteSum(address) + type + ByteSum(data) + checksum) % 0x100 != 0)
    return FaultyLine(LineFault::Checksum);
  if (!IsHexText(Field(line, 2, LineLength(count) - 1))) return FaultyLine(LineFault::NoHexDigit);
  return Typed(type, address, std::move(data));
}

}  // namespace

constinit const FormatFacts kIntelFacts{Intel, 120, ":00000001FF", Recognises, Write, Read};
