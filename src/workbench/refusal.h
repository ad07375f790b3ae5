#pragma once
#include <string>

// The workbench refuses to start: one line on stderr, then the run ends with
// exit code 2 before the program itself has run.
constexpr int kRefusalCode = 2;
[[noreturn]] void RefuseRun(const std::string& line);
