/*
 * Writes the refusal line before halting, because Halt does not return.
 */
#include "workbench/refusal.h"

#include "platform/program_end.h"
#include "platform/stderr_note.h"

void RefuseRun(const std::string& line) {
  WriteNoteOf("kelvaro-sim", line);
  Halt(kRefusalCode);
}
