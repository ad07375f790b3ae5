#include "platform/terminal/run_end.h"

#include <string>

#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/stderr_note.h"

namespace {

std::string ConsoleText(const ProgramEnd& end) {
  switch (end.kind) {
    case EndKind::Halt: return "";
    case EndKind::Break: return end.mark + "\r\n";
    case EndKind::RuntimeError: return (CurrentColumn() != 1 ? "\r\n" : "") + end.mark + "\r\n";
  }
  return "";
}

}  // namespace

int WriteRunEnd(ProgramEnd end, ClosingLines closing) {
  if (end.kind == EndKind::Break) FlushKeyboard();  // a break empties the keyboard
  try {
    CloseConsole(ConsoleText(end));
  } catch (const ProgramEnd& failed) {
    if (!end.Failed()) {
      end = failed;
      try {
        CloseConsole(ConsoleText(end));
      } catch (const ProgramEnd&) {
        // The console takes nothing more; the reason still goes to stderr.
      }
    }
  }
  if (closing != nullptr)
    for (const std::string& line : closing(end)) HoldNote(line);
  WriteEndNotes(end.kind == EndKind::RuntimeError ? end.reason : "", CurrentColumn() != 1);
  return end.code;
}
