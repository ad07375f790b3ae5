#include "platform/terminal/stderr_note.h"

#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/retried_calls.h"
#include "platform/run/run_state.h"
#include "platform/terminal/console.h"
#include "platform/terminal/visible_text.h"
#include "texts/notes.h"

namespace {
DescriptorStderr descriptorTwo;
StderrBackend* backend = &descriptorTwo;
std::vector<std::string> held;  // lines for the run's end
const RunStateReset heldReset([] { held.clear(); });
}  // namespace

// A note that stderr cannot take has nowhere else to go.
void DescriptorStderr::Write(std::string_view bytes) { WriteWhole(STDERR_FILENO, bytes); }

bool DescriptorStderr::IsTerminal() { return isatty(STDERR_FILENO) != 0; }

StderrBackend& StderrInit(StderrBackend& errors) { return *std::exchange(backend, &errors); }

void WriteNote(const std::string& text) {
  FlushConsole();
  WriteNoteOf(kProgramName, text);
}

void WriteNoteOf(std::string_view program, const std::string& text) {
  std::string line = std::string(program) + ": " + Visible(text) + "\n";
  backend->Write(line);
}

void HoldNote(const std::string& text) { held.push_back(text); }

void WriteEndNotes(const std::string& reason, bool rowUnended) {
  std::vector<std::string> lines;
  lines.swap(held);
  if (!reason.empty()) lines.insert(lines.begin(), reason);
  if (!lines.empty() && rowUnended && backend->IsTerminal()) backend->Write("\n");
  for (const std::string& line : lines) WriteNoteOf(kProgramName, line);
}
