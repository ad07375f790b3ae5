#include "jobs/dialogue.h"

#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"

namespace {
constexpr int kPromptWipeWidth = 57;  // columns 22 to 78: number and prompt
}  // namespace

void ProgressStep(int column, int32_t cell) {
  GotoXY(column, CurrentRow());
  WriteNumber(cell);
  FlushConsoleWhenDue();
}

void EscTest() {
  if (!KeyPressed()) return;
  if (ReadKey() != kEscapeKey) return;
  WriteText(", abgebrochen");
  WriteLineEnd();
  Halt(0);
}

bool BurnErrorPrompt() {
  WriteText(" Fehler. (A)bbrechen, (F)ortsetzen, (W)iederholen ?");
  while (KeyPressed()) ReadKey();
  uint8_t key = ReadKey();
  if (key == 'a' || key == 'A') Halt(0);
  GotoXY(kBurnProgressColumn, CurrentRow());
  WritePadded(' ', kPromptWipeWidth);
  return key == 'w' || key == 'W';
}
