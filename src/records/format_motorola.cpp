// Motorola S1: "S1" count(2) address(4) data(2 each) checksum(2). The count
// covers data, address and checksum (n + 3); the checksum is the one's
// complement of count + address bytes + data. Other S record types are not
// data records of this system and are not recognised.
#include "records/formats.h"
#include "records/hex_text.h"
#include "records/record_fields.h"

namespace {

constexpr unsigned kCountedBesidesData = 3;

size_t LineLength(size_t count) { return 10 + 2 * count; }

uint8_t CountField(std::string_view line) { return ByteField(line, 3); }

// A count field below 3 wraps to 253..255 data bytes.
uint8_t Count(uint8_t countField) { return static_cast<uint8_t>(countField - kCountedBesidesData); }

size_t RecordLength(std::string_view line) { return LineLength(Count(CountField(line))); }

bool Recognises(std::string_view line) {
  return CharacterAt(line, 1, 'S') && CharacterAt(line, 2, '1');
}

std::string Write(uint16_t address, const std::vector<uint8_t>& data) {
  auto count = static_cast<uint8_t>(data.size() + kCountedBesidesData);
  unsigned sum = count + AddressByteSum(address) + ByteSum(data);
  std::string line;
  line.reserve(LineLength(data.size()));
  line += "S1";
  line += HexByte(count);
  line += HexWord(address);
  for (uint8_t byte : data) line += HexByte(byte);
  line += HexByte(static_cast<uint8_t>(0xFF - (sum & 0xFF)));
  return line;
}

bool Read(std::string_view line, uint16_t& address, std::vector<uint8_t>& data) {
  uint8_t countField = CountField(line);
  uint8_t count = Count(countField);
  address = WordField(line, 5);
  uint8_t checksum = ByteField(line, 2 * count + 9);
  data = ByteFields(line, count, 9, 2);
  unsigned sum = (countField + AddressByteSum(address) + ByteSum(data)) & 0xFF;
  return sum + checksum == 0xFF;
}

}  // namespace

constinit const FormatFacts kMotorolaFacts{Motorola, 121, "S9030000FC", Recognises,
                                          RecordLength, Write, Read};
