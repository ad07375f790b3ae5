/*
 * Turns one line into cells, an end, a skip or a fault: detection picks the format, and its read
 * decodes the line. The caller's RecordReading carries the last format and the Intel base from
 * call to call, so lines must come in file order.
 */
#include "records/record_reader.h"

#include "records/formats.h"

namespace {

constexpr uint64_t kLastCell = 0xFFFF;

RecordResult Faulty(LineFault fault) { return {LineKind::Fault, 0, {}, fault}; }

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

RecordResult Cells(const ParsedLine& parsed, uint32_t base) {
  // Summed in 64 bits, since a 32-bit address plus base could wrap and pass the test below. Two
  // bytes at FFFFh reach 10000h and are a fault.
  uint64_t first = uint64_t{parsed.address} + base;
  if (!parsed.data.empty() && first + (parsed.data.size() - 1) > kLastCell)
    return Faulty(LineFault::PastLastCell);
  return {LineKind::Data, static_cast<uint16_t>(first), parsed.data};
}

}  // namespace

RecordResult ReadRecordLine(std::string_view line, RecordReading& reading) {
  const FormatFacts* facts = DetectFormat(line);
  if (facts == nullptr)
    return IsBlank(line) || !reading.recordSeen ? RecordResult{} : Faulty(LineFault::NoRecord);
  ParsedLine parsed = facts->read(line);
  if (parsed.fault != LineFault::None) return Faulty(parsed.fault);
  if (parsed.kind == RecordKind::End) {
    // Until another record is seen, an end record of whichever format counts; after S1 records a
    // ";00" line is skipped.
    if (reading.recordSeen && facts->format != reading.format) return {};
    reading.format = facts->format;
    return {LineKind::End};
  }
  reading.format = facts->format;
  reading.recordSeen = true;
  switch (parsed.kind) {
    case RecordKind::Data: return Cells(parsed, facts->format == Intel ? reading.intelBase : 0);
    case RecordKind::Base: reading.intelBase = parsed.address; return {};
    default: return {};
  }
}

RecordFormat WellFormedRecord(std::string_view line) {
  const FormatFacts* facts = DetectFormat(line);
  if (facts == nullptr || facts->read(line).fault != LineFault::None) return Binary;
  return facts->format;
}
