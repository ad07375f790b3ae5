// Any line through ParseRecord and IsEndRecord, as the hex burn reads a file:
// it returns or ends the run the ordinary way (the checksum report), never
// crashes and never reads beyond the line, and no record it accepts claims
// more characters than the line has. The first input byte picks the format
// the job held before the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "records/formats.h"
#include "records/record_reader.h"
#include "support/fake_devices.h"

namespace {

bool IsTextFormat(RecordFormat format) { return format >= Intel && format <= Tektronix; }

// The characters from the first through the last checksum of a record of
// count data bytes, as the formats lay them out.
size_t ClaimedLength(RecordFormat format, size_t count) {
  switch (format) {
    case Elektor: return 12 + 3 * count;
    case Motorola: return 10 + 2 * count;
    default: return 11 + 2 * count;
  }
}

// An accepted record of the line, not an end record, that needs more than
// the line holds.
bool ClaimsBeyondTheLine(const std::string& line, const std::vector<uint8_t>& data) {
  const FormatFacts* facts = DetectFormat(line);
  if (facts == nullptr || IsEndRecord(line, facts->format)) return false;
  return line.size() < ClaimedLength(facts->format, data.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static FakeScreen screen;
  static bool consoleReady = (ConsoleInit(screen), true);
  (void)consoleReady;
  screen.output.clear();  // each input's report alone, not all of them
  if (size == 0) return 0;

  RecordFormat format = static_cast<RecordFormat>(Intel + bytes[0] % 5);
  // A copy of exactly the line's bytes, so that a read past it is caught.
  const std::string line(reinterpret_cast<const char*>(bytes + 1), size - 1);
  uint16_t address = 0;
  try {
    std::vector<uint8_t> data = ParseRecord(line, address, format);
    if (!IsTextFormat(format) || data.size() > 255) __builtin_trap();
    if (ClaimsBeyondTheLine(line, data)) __builtin_trap();
    IsEndRecord(line, format);
  } catch (const ProgramEnd& end) {
    if (end.code != kExitRefused) __builtin_trap();
  }
  return 0;
}
