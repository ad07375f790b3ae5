#pragma once
#include <functional>
#include <string>

constexpr int kNoEnd = -1;  // the procedure returned

// How a procedure ended the run: the exit code once the end is written as
// the program writes it (the console's mark, the reason on stderr), and what
// went to stderr meanwhile.
struct EndOfRun {
  int code = kNoEnd;
  std::string errors;
};

EndOfRun EndOf(const std::function<void()>& procedure);
