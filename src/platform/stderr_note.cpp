#include "platform/stderr_note.h"

#include <cstdio>

void WriteNote(const std::string& text) {
  std::fprintf(stderr, "kelvaro: %s\n", text.c_str());
  std::fflush(stderr);
}
