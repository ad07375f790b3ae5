// MOS Technology: ";" count(2) address(4) data(2 each) checksum(4): count +
// address bytes + data summed to 16 bits. Any line beginning ";00" is the
// end record (srec_cat puts the number of records in its address field), so
// a record without data is never read as one.
#include "records/formats.h"
#include "records/hex_text.h"
#include "records/record_fields.h"

namespace {

size_t LineLength(size_t count) { return 11 + 2 * count; }

uint8_t Count(std::string_view line) { return ByteField(line, 2); }

bool Recognises(std::string_view line) { return CharacterAt(line, 1, ';'); }

std::string Write(uint16_t address, const std::vector<uint8_t>& data) {
  auto count = static_cast<uint8_t>(data.size());
  unsigned sum = count + AddressByteSum(address) + ByteSum(data);
  std::string line;
  line.reserve(LineLength(data.size()));
  line += ';';
  line += HexByte(count);
  line += HexWord(address);
  for (uint8_t byte : data) line += HexByte(byte);
  line += HexWord(static_cast<uint16_t>(sum));
  return line;
}

ParsedLine Read(std::string_view line) {
  if (line.starts_with(";00")) return {RecordKind::End};
  uint8_t count = Count(line);
  if (line.size() < LineLength(count)) return FaultyLine(LineFault::Cut);
  uint16_t address = WordField(line, 4);
  uint16_t checksum = WordField(line, 2 * count + 8);
  std::vector<uint8_t> data = ByteFields(line, count, 8, 2);
  if (static_cast<uint16_t>(count + AddressByteSum(address) + ByteSum(data)) != checksum)
    return FaultyLine(LineFault::Checksum);
  if (!IsHexText(Field(line, 2, LineLength(count) - 1))) return FaultyLine(LineFault::NoHexDigit);
  return {RecordKind::Data, address, std::move(data)};
}

}  // namespace

constinit const FormatFacts kMosTechnologyFacts{MosTechnology, 121, ";00", Recognises, Write,
                                               Read};
