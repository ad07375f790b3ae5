#pragma once
#include <string>

#include "texts/exit_codes.h"

// Where in the source a runtime error was raised. The builtins in the default
// arguments name the caller's place, as with std::source_location, which not
// every compiler of the toolchain offers.
struct SourcePosition {
  const char* file;
  int line;
  static constexpr SourcePosition Current(const char* file = __builtin_FILE(),
                                          int line = __builtin_LINE()) {
    return {file, line};
  }
};

// How a run ends. Halt, a break and the runtime errors throw it; the
// program's entry catches it, runs the exit chain, writes the end once and
// returns the code, so a test can call any procedure and see how the run
// would have ended.
enum class EndKind { Halt, Break, RuntimeError };

struct ProgramEnd {
  int code;
  EndKind kind = EndKind::Halt;
  // What the end writes on the console: a break's "^C" (empty when the
  // terminal showed it), a runtime error's "Runtime error NNN at POS.".
  std::string mark = {};
  std::string reason = {};  // a runtime error's line on stderr

  // A break or a runtime error: a later end does not replace it.
  bool Failed() const { return kind != EndKind::Halt; }
};

// Of an end and one raised after it, the one that stands: the first, unless
// it was no failure (one report per run, the first failure's code).
ProgramEnd StandingEnd(const ProgramEnd& first, const ProgramEnd& later);

[[noreturn]] void Halt(int code);

// Ends the run by a break; shown tells that the terminal echoed the ^C itself.
[[noreturn]] void BreakEnd(bool shown);

// Ends the run with the code; its end writes "Runtime error NNN at POS." on
// the console and the reason on stderr.
[[noreturn]] void RunError(int code, const std::string& reason,
                           SourcePosition where = SourcePosition::Current());

// A failed OS operation: the code is the OS's error number.
[[noreturn]] void IoError(int error, const std::string& what,
                          SourcePosition where = SourcePosition::Current());

[[noreturn]] void ConsistencyStop(const std::string& what,
                                  SourcePosition where = SourcePosition::Current());
