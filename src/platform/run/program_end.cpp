#include "platform/run/program_end.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// "src/hardware/card.cpp" -> "hardware/card.cpp": the position names the
// source file within the program.
std::string_view ShortFileName(std::string_view path) {
  size_t at = path.rfind("src/");
  return at == std::string_view::npos ? path : path.substr(at + 4);
}

std::string ThreeDigits(int code) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", code);
  return text;
}

}  // namespace

ProgramEnd StandingEnd(const ProgramEnd& first, const ProgramEnd& later) {
  return first.Failed() ? first : later;
}

void Halt(int code) { throw ProgramEnd{code}; }

void BreakEnd(bool shown) { throw ProgramEnd{kExitBreak, EndKind::Break, shown ? "" : "^C", ""}; }

void RunError(int code, const std::string& reason, SourcePosition where) {
  std::string report = "Runtime error " + ThreeDigits(code) + " at " +
                       std::string(ShortFileName(where.file)) + ":" +
                       std::to_string(where.line) + ".";
  throw ProgramEnd{code, EndKind::RuntimeError, report, reason};
}

void IoError(int error, const std::string& what, SourcePosition where) {
  RunError(error, what + ": " + std::strerror(error), where);
}

void ConsistencyStop(const std::string& what, SourcePosition where) {
  RunError(kExitConsistencyStop, "internal error: " + what, where);
}
