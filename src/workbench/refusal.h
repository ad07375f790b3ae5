#pragma once
#include <string>

// The workbench refuses to start: one line on stderr, then the run ends with
// kExitSimRefused before the program itself has run.
[[noreturn]] void RefuseRun(const std::string& line);
