/*
 * Writes a run's port accesses as text lines through one output buffer. Open must come first:
 * until then Access and End return without writing, so the workbench can call End in a run with no
 * trace. End adds its closing line before it closes the buffer.
 */
#include "workbench/trace.h"

#include <cinttypes>
#include <cstdio>

#include "platform/terminal/stderr_note.h"
#include "workbench/own_file.h"

void PortTrace::Open(const std::string& name) {
  name_ = name;
  output_.Open(OpenOwnFileAfresh("--trace", name));
}

void PortTrace::Access(uint64_t time, PortDirection direction, uint16_t address, uint8_t value) {
  if (!output_.IsOpen()) return;
  char line[64];
  int length = std::snprintf(line, sizeof line, "%" PRIu64 " %s %04X %02X\n", time,
                             direction == PortDirection::In ? "in" : "out", address, value);
  // The longest line, with a 20-digit time, has 33 characters, so length stays within the buffer.
  output_.Append(std::string_view(line, static_cast<size_t>(length)));
}

void PortTrace::End(uint64_t time, uint8_t interruptMask, bool vectorIsDefault) {
  if (!output_.IsOpen()) return;
  char line[80];
  int length = std::snprintf(line, sizeof line, "%" PRIu64 " end mask %02X vector0F %s\n", time,
                             interruptMask, vectorIsDefault ? "default" : "other");
  output_.Append(std::string_view(line, static_cast<size_t>(length)));
  if (!output_.Close()) WriteNoteOf("kelvaro-sim", "--trace " + name_ + ": the trace is incomplete");
}
