// Intel: ":" count(2) address(4) type "00" data(2 each) checksum(2).
// The checksum is the two's complement of count + address bytes + data, so
// the whole record sums to 0 modulo 256.
#include "records/formats.h"
#include "records/hex_text.h"
#include "records/record_fields.h"

namespace {

// Besides the data there are the colon, count (2), address (4), type (2) and checksum (2), 11
// characters; 16 data bytes make 43.
size_t LineLength(size_t count) { return 11 + 2 * count; }

uint8_t Count(std::string_view line) { return ByteField(line, 2); }

size_t RecordLength(std::string_view line) { return LineLength(Count(line)); }

// The end record has '1' at position 9, so it is not recognised as a data record.
bool Recognises(std::string_view line) {
  return CharacterAt(line, 1, ':') && CharacterAt(line, 8, '0') && CharacterAt(line, 9, '0');
}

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

bool Read(std::string_view line, uint16_t& address, std::vector<uint8_t>& data) {
  uint8_t count = Count(line);
  address = WordField(line, 4);
  // The data starts at position 10, so two data bytes put the checksum at 14.
  uint8_t checksum = ByteField(line, 2 * count + 10);
  data = ByteFields(line, count, 10, 2);
  return (count + AddressByteSum(address) + ByteSum(data) + checksum) % 0x100 == 0;
}

}  // namespace

constinit const FormatFacts kIntelFacts{Intel, 120, ":00000001FF", Recognises, RecordLength,
                                       Write, Read};
