#include "records/record_reader.h"

#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "platform/terminal/visible_text.h"
#include "records/formats.h"
#include "texts/screen_texts.h"

namespace {

[[noreturn]] void ReportChecksumFailure(const std::string& line) {
  WriteLine(kChecksumFailureLine);
  WriteLine(Visible(line));
  Halt(kExitRefused);
}

}  // namespace

std::vector<uint8_t> ParseRecord(const std::string& line, uint16_t& address, RecordFormat& format) {
  const FormatFacts* facts = DetectFormat(line);
  if (facts == nullptr) return {};
  format = facts->format;
  if (IsEndRecord(line, format)) return {};
  // A cut line would pass with its missing fields as zeros: the sums of
  // count and address alone can meet the rule.
  if (line.size() < facts->recordLength(line)) ReportChecksumFailure(line);
  std::vector<uint8_t> data;
  if (!facts->read(line, address, data)) ReportChecksumFailure(line);
  return data;
}

bool IsEndRecord(const std::string& line, RecordFormat format) {
  std::string_view end = FactsOf(format).endRecord;
  return !end.empty() && line.starts_with(end);
}
