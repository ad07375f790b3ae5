// Any line through ReadRecordLine, as the hex burn reads a file: it returns
// a record or its fault, never crashes and never reads beyond the line, and
// no record it accepts claims more characters than the line has or cells
// past FFFFh. The first input byte picks the format the lines before held.
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/formats.h"
#include "records/record_reader.h"

namespace {

// The characters from the first through the last checksum of a data
// record of count bytes, as the formats lay them out.
size_t ClaimedLength(const std::string& line, RecordFormat format, size_t count) {
  switch (format) {
    case Elektor: return 12 + 3 * count;
    case Motorola: return 10 + 2 * count + 2 * (line[1] == '2') + 4 * (line[1] == '3');
    default: return 11 + 2 * count;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  RecordReading reading{static_cast<RecordFormat>(Intel + bytes[0] % 5), (bytes[0] & 0x80) != 0};
  // A copy of exactly the line's bytes, so that a read past it is caught.
  const std::string line(reinterpret_cast<const char*>(bytes + 1), size - 1);
  RecordResult record = ReadRecordLine(line, reading);
  if (reading.format < Intel || reading.format > Tektronix || record.data.size() > 255) __builtin_trap();
  if (record.kind != LineKind::Data && !record.data.empty()) __builtin_trap();
  if (record.kind == LineKind::Fault && record.fault == LineFault::None) __builtin_trap();
  if (record.kind == LineKind::Data) {
    if (record.address + record.data.size() > 0x10000) __builtin_trap();
    if (line.size() < ClaimedLength(line, reading.format, record.data.size())) __builtin_trap();
  }
  return 0;
}
