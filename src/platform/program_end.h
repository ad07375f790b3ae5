#pragma once
#include <string>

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

// How a run ends. Halt and the runtime errors throw it; the program's entry
// catches it, runs the exit chain and returns the code, so a test can call any
// procedure and see how the run would have ended.
struct ProgramEnd {
  int code;
};

// The code of an internal consistency stop (a caller broke a rule that the
// system itself never breaks).
constexpr int kConsistencyStop = 150;
// The I/O error number of a read past the end of a file or of the input.
constexpr int kReadPastEnd = 100;
// Ctrl-C, SIGTERM and SIGHUP.
constexpr int kBreakCode = 255;

[[noreturn]] void Halt(int code);

// Writes "Runtime error NNN at POS." on the console and the reason on stderr,
// then halts with the code.
[[noreturn]] void RunError(int code, const std::string& reason,
                           SourcePosition where = SourcePosition::Current());

// A failed OS operation: the code is the OS's error number.
[[noreturn]] void IoError(int error, const std::string& what,
                          SourcePosition where = SourcePosition::Current());

[[noreturn]] void ConsistencyStop(const std::string& what,
                                  SourcePosition where = SourcePosition::Current());
