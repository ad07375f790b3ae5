#include "request_log.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

void RequestLog::Line(const std::string& what, int error) {
  if (descriptor_ < 0) return;
  const char* result = error == 0 ? "ok" : strerrorname_np(error);
  std::string line = what + " " + (result != nullptr ? result : std::to_string(error)) + "\n";
  [[maybe_unused]] ssize_t written = write(descriptor_, line.data(), line.size());
}

void RequestLog::Line(const std::string& what, uint8_t byte, int error) {
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", byte);
  Line(what + " " + hex, error);
}
