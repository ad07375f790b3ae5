/*
 * Turns blocks of bytes into record lines and back into cells keyed by address, so that a test can
 * compare what it wrote with what is read. WriteRecordLines cuts the bytes into blocks for the
 * writer, and ReadRecordLines passes the lines through one reading, whose state carries over from
 * line to line.
 */
#include "record_test_support.h"

#include "records/record_reader.h"
#include "records/record_writer.h"

std::string FormatName(RecordFormat format) {
  for (const FormatLimit& limit : kFormatLimits)
    if (limit.format == format) return limit.name;
  return "Format" + std::to_string(format);
}

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t count) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(random));
  return bytes;
}

// Addresses wrap at 16 bits: two bytes from FFFFh on become the cells FFFFh and 0000h.
Cells CellsOf(uint16_t start, const std::vector<uint8_t>& bytes) {
  Cells cells;
  for (size_t i = 0; i < bytes.size(); ++i) cells[static_cast<uint16_t>(start + i)] = bytes[i];
  return cells;
}

std::vector<std::string> WriteRecordLines(RecordFormat format, uint16_t start,
                                          const std::vector<uint8_t>& bytes, size_t maxRecord,
                                          std::mt19937& random) {
  std::uniform_int_distribution<size_t> size(1, maxRecord);
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    // The last block takes what is left: of 20 bytes, draws of 16 and 9 give blocks of 16 and 4.
    size_t n = std::min(size(random), bytes.size() - at);
    std::vector<uint8_t> block(bytes.begin() + at, bytes.begin() + at + n);
    lines.push_back(FormatRecord(format, static_cast<uint16_t>(start + at), block));
    at += n;
  }
  lines.push_back(EndRecord(format));
  return lines;
}

Cells ReadRecordLines(const std::vector<std::string>& lines, RecordFormat initialFormat) {
  Cells cells;
  RecordReading reading{initialFormat};
  for (const std::string& line : lines) {
    RecordResult record = ReadRecordLine(line, reading);
    EXPECT_NE(record.kind, LineKind::Fault) << line;
    for (size_t i = 0; i < record.data.size(); ++i)
      cells[static_cast<uint16_t>(record.address + i)] = record.data[i];
    if (record.kind == LineKind::End) break;
  }
  return cells;
}
