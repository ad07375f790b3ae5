#include "records/record_reader.h"

#include "platform/console.h"
#include "platform/program_end.h"
#include "records/formats.h"

namespace {

// A control character in the line would act on the terminal instead of
// being seen: it is shown as a caret and a letter, like the break mark ^C.
std::string Visible(const std::string& line) {
  std::string shown;
  for (char c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      shown += '^';
      shown += static_cast<char>(c ^ 0x40);
    } else {
      shown += c;
    }
  }
  return shown;
}

[[noreturn]] void ReportChecksumFailure(const std::string& line) {
  WriteLine("CRC-Summe falsch in:");
  WriteLine(Visible(line));
  Halt(kChecksumFailureCode);
}

}  // namespace

std::vector<uint8_t> ParseRecord(const std::string& line, uint16_t& address, RecordFormat& format) {
  const FormatFacts* facts = DetectFormat(line);
  if (facts == nullptr) return {};
  format = facts->format;
  if (IsEndRecord(line, format)) return {};
  std::vector<uint8_t> data;
  if (!facts->read(line, address, data)) ReportChecksumFailure(line);
  return data;
}

bool IsEndRecord(const std::string& line, RecordFormat format) {
  std::string_view end = FactsOf(format).endRecord;
  return !end.empty() && line.starts_with(end);
}
