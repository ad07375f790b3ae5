#include "platform/stderr_note.h"

#include <cstdio>

#include "platform/visible_text.h"

void WriteNote(const std::string& text) { WriteNoteOf("kelvaro", text); }

void WriteNoteOf(std::string_view program, const std::string& text) {
  std::string line = std::string(program) + ": " + Visible(text) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}
