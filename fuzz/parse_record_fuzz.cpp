// Any line through ParseRecord and IsEndRecord, as the hex burn reads a file:
// it returns or ends the run the ordinary way (the checksum report), never
// crashes and never reads beyond the line. The first input byte picks the
// format the job held before the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/program_end.h"
#include "records/record_reader.h"

namespace {

class DiscardedScreen : public ScreenBackend {
 public:
  int Write(std::string_view) override { return 0; }
  void Size(int& columns, int& rows) override {
    columns = 80;
    rows = 25;
  }
};

bool IsTextFormat(RecordFormat format) { return format >= Intel && format <= Tektronix; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static DiscardedScreen screen;
  static bool consoleReady = (ConsoleInit(screen), true);
  (void)consoleReady;
  if (size == 0) return 0;

  RecordFormat format = static_cast<RecordFormat>(Intel + bytes[0] % 5);
  // A copy of exactly the line's bytes, so that a read past it is caught.
  const std::string line(reinterpret_cast<const char*>(bytes + 1), size - 1);
  uint16_t address = 0;
  try {
    std::vector<uint8_t> data = ParseRecord(line, address, format);
    if (!IsTextFormat(format) || data.size() > 255) __builtin_trap();
    IsEndRecord(line, format);
  } catch (const ProgramEnd& end) {
    if (end.code != kChecksumFailureCode) __builtin_trap();
  }
  return 0;
}
