/*
 * Builds one line per event and hands it to the descriptor in a single unbuffered write; both
 * forms of Line end in Note, which drops the text while no descriptor is set.
 */
#include "request_log.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

void RequestLog::Note(const std::string& line) {
  if (descriptor_ < 0) return;
  std::string text = line + "\n";
  [[maybe_unused]] ssize_t written = write(descriptor_, text.data(), text.size());
}

void RequestLog::Line(const std::string& what, int error) {
  // An error number without a known name gives null and is written as digits.
  const char* result = error == 0 ? "ok" : strerrorname_np(error);
  Note(what + " " + (result != nullptr ? result : std::to_string(error)));
}

void RequestLog::Line(const std::string& what, uint8_t byte, int error) {
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", byte);
  Line(what + " " + hex, error);
}
