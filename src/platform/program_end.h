#pragma once
#include <source_location>
#include <string>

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
                           std::source_location where = std::source_location::current());

// A failed OS operation: the code is the OS's error number.
[[noreturn]] void IoError(int error, const std::string& what,
                          std::source_location where = std::source_location::current());

[[noreturn]] void ConsistencyStop(const std::string& what,
                                  std::source_location where = std::source_location::current());
