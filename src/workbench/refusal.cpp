#include "workbench/refusal.h"

#include <cstdio>

#include "platform/program_end.h"

void RefuseRun(const std::string& line) {
  std::fprintf(stderr, "kelvaro-sim: %s\n", line.c_str());
  std::fflush(stderr);
  Halt(kRefusalCode);
}
