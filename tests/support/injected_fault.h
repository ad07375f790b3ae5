#pragma once
#include <string>
#include <vector>

// One failed system call in a whole run, injected by strace: the when-th call
// of the syscall fails with the error, and with onward every call after it
// too. With a path, only the calls on that file count.
struct InjectedFault {
  std::string syscall;
  int error;
  int when;
  std::string path = "";
  bool onward = false;
};

// Why strace cannot run the fault here (missing, ptrace not permitted); empty
// when it can.
std::string WhyNoStrace();

#define SKIP_WITHOUT_STRACE()                                        \
  if (std::string why = WhyNoStrace(); !why.empty())                 \
  GTEST_SKIP() << "strace cannot inject the fault here: " << why

// The command run under strace with the fault injected.
std::vector<std::string> WithFault(const InjectedFault& fault, const std::vector<std::string>& command);

// The command run under strace, writing the calls of the syscall (on the
// path, if one is given) to the log, one line each.
std::vector<std::string> Logging(const std::string& syscall, const std::string& log,
                                 const std::vector<std::string>& command,
                                 const std::string& path = "");

// The lines of such a log that are calls of the syscall, in order.
std::vector<std::string> LoggedCalls(const std::string& syscall, const std::string& log);
