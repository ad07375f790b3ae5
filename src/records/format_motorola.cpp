// Motorola: "S" type count(2) address data(2 each) checksum(2). The address
// has 2 bytes (S0, S1, S5, S9), 3 (S2, S6, S8) or 4 (S3, S7); the count
// covers address, data and checksum; the checksum is the one's complement
// of count + address bytes + data. S1 to S3 hold data, S7 to S9 end the
// file, S0 (a header) and S5 and S6 (a record count) hold no cells.
#include "records/formats.h"
#include "records/hex_text.h"
#include "records/record_fields.h"

namespace {

constexpr size_t kWriterAddressBytes = 2;

// 0 for a character that is no record type.
size_t AddressBytes(char type) {
  switch (type) {
    case '0': case '1': case '5': case '9': return 2;
    case '2': case '6': case '8': return 3;
    case '3': case '7': return 4;
  }
  return 0;
}

size_t LineLength(size_t addressBytes, size_t count) { return 6 + 2 * (addressBytes + count); }

bool Recognises(std::string_view line) {
  return CharacterAt(line, 1, 'S') && line.size() >= 2 && AddressBytes(line[1]) != 0;
}

std::string Write(uint16_t address, const std::vector<uint8_t>& data) {
  auto count = static_cast<uint8_t>(data.size() + kWriterAddressBytes + 1);
  unsigned sum = count + AddressByteSum(address) + ByteSum(data);
  std::string line;
  line.reserve(LineLength(kWriterAddressBytes, data.size()));
  line += "S1";
  line += HexByte(count);
  line += HexWord(address);
  for (uint8_t byte : data) line += HexByte(byte);
  line += HexByte(static_cast<uint8_t>(0xFF - (sum & 0xFF)));
  return line;
}

RecordKind KindOf(char type) {
  switch (type) {
    case '1': case '2': case '3': return RecordKind::Data;
    case '7': case '8': case '9': return RecordKind::End;
  }
  return RecordKind::NoData;
}

// A count field below the address and checksum's bytes wraps to some 250
// data bytes: a line long enough to hold them is read as such.
ParsedLine Read(std::string_view line) {
  size_t addressBytes = AddressBytes(line[1]);
  uint8_t countField = ByteField(line, 3);
  auto count = static_cast<uint8_t>(countField - addressBytes - 1);
  size_t length = LineLength(addressBytes, count);
  if (line.size() < length) return FaultyLine(LineFault::Cut);
  std::vector<uint8_t> addressField = ByteFields(line, addressBytes, 5, 2);
  size_t firstData = 5 + 2 * addressBytes;
  std::vector<uint8_t> data = ByteFields(line, count, firstData, 2);
  uint8_t checksum = ByteField(line, firstData + 2 * count);
  unsigned sum = (countField + ByteSum(addressField) + ByteSum(data)) & 0xFF;
  if (sum + checksum != 0xFF) return FaultyLine(LineFault::Checksum);
  if (!IsHexText(Field(line, 3, length - 2))) return FaultyLine(LineFault::NoHexDigit);
  uint32_t address = 0;
  for (uint8_t byte : addressField) address = (address << 8) | byte;
  return {KindOf(line[1]), address, std::move(data)};
}

}  // namespace

constinit const FormatFacts kMotorolaFacts{Motorola, 121, "S9030000FC", Recognises, Write, Read};
