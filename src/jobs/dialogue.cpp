/*
 * Shows a job's progress, watches for Esc and asks about a failed burn. Esc and the prompt's "a"
 * leave through Halt, not back to the caller.
 */
#include "jobs/dialogue.h"

#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "texts/screen_texts.h"

namespace {
constexpr int kPromptWipeWidth = 57;  // columns 22 to 78: number and prompt
}  // namespace

void ProgressStep(const ProgressText& progress, int32_t cell) {
  GotoXY(progress.column, CurrentRow());
  WriteNumber(cell);
  FlushConsoleWhenDue();
}

void EscTest() {
  if (!KeyPressed()) return;
  if (ReadKey() != kEscapeKey) return;
  WriteText(kJobAborted);
  WriteLineEnd();
  Halt(kExitDone);
}

bool BurnErrorPrompt() {
  WriteText(kBurnErrorPrompt);
  while (KeyPressed()) ReadKey();
  // Waiting keys were dropped first, so a key typed before the prompt cannot answer it.
  uint8_t key = ReadKey();
  if (key == 'a' || key == 'A') Halt(kExitDone);
  GotoXY(kBurnProgress.column, CurrentRow());
  WritePadded(' ', kPromptWipeWidth);
  // Any key but "a" and "w" gives up on the cell.
  return key == 'w' || key == 'W';
}
