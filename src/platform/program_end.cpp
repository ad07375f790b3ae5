#include "platform/program_end.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/console.h"

namespace {

// "src/hardware/card.cpp" -> "hardware/card.cpp": the position names the
// source file within the program.
std::string_view ShortFileName(std::string_view path) {
  // The last "src/" counts, so a source tree that itself lies below a src directory still gives
  // the short name; the 4 skips "src/" itself.
  size_t at = path.rfind("src/");
  return at == std::string_view::npos ? path : path.substr(at + 4);
}

std::string ThreeDigits(int code) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", code);
  return text;
}

}  // namespace

void Halt(int code) { throw ProgramEnd{code}; }

void RunError(int code, const std::string& reason, SourcePosition where) {
  std::string report = "Runtime error " + ThreeDigits(code) + " at " +
                       std::string(ShortFileName(where.file)) + ":" +
                       std::to_string(where.line) + ".";
  static bool reporting = false;
  if (reporting) Halt(code);  // the console failed inside the report: the report's reason stands
  reporting = true;
  try {
    if (CurrentColumn() != 1) WriteLineEnd();  // the report has a row of its own
    WriteLine(report);
    CloseConsole();
  } catch (const ProgramEnd&) {
    // The console itself failed; the reason still goes to stderr.
  }
  reporting = false;
  std::fprintf(stderr, "kelvaro: %s\n", reason.c_str());
  std::fflush(stderr);
  Halt(code);
}

void IoError(int error, const std::string& what, SourcePosition where) {
  RunError(error, what + ": " + std::strerror(error), where);
}

void ConsistencyStop(const std::string& what, SourcePosition where) {
  RunError(kConsistencyStop, "internal error: " + what, where);
}
