/*
 * Formats each pulse as text and passes it straight to the descriptor, with no buffer of its own.
 */
#include "pulse_log.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>

void PulseLog::Pulse(uint32_t cell, uint64_t microseconds) {
  if (descriptor_ < 0) return;
  // The longest line needs 37 bytes: eight hex digits, twenty decimal ones and the terminator
  // included.
  char line[48];
  int length = std::snprintf(line, sizeof line, "pulse %04" PRIX32 " %" PRIu64 "\n", cell, microseconds);
  [[maybe_unused]] ssize_t written = write(descriptor_, line, static_cast<size_t>(length));
}
