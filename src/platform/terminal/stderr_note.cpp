#include "platform/terminal/stderr_note.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/terminal/console.h"
#include "platform/terminal/visible_text.h"

namespace {
constexpr std::string_view kProgram = "kelvaro";
std::vector<std::string> held;
}  // namespace

void WriteNote(const std::string& text) {
  FlushConsole();
  WriteNoteOf(kProgram, text);
}

void WriteNoteOf(std::string_view program, const std::string& text) {
  std::string line = std::string(program) + ": " + Visible(text) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

void HoldNote(const std::string& text) { held.push_back(text); }

void WriteEndNotes(const std::string& reason, bool rowUnended) {
  std::vector<std::string> lines;
  lines.swap(held);
  if (!reason.empty()) lines.insert(lines.begin(), reason);
  if (!lines.empty() && rowUnended && isatty(STDERR_FILENO)) std::fputc('\n', stderr);
  for (const std::string& line : lines) WriteNoteOf(kProgram, line);
}
