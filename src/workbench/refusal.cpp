/*
 * Writes the reason before halting, because Halt does not return.
 */
#include "workbench/refusal.h"

#include "platform/run/program_end.h"
#include "platform/terminal/stderr_note.h"

void RefuseRun(const std::string& line) {
  WriteNoteOf("kelvaro-sim", line);
  Halt(kExitSimRefused);
}
