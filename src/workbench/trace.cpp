#include "workbench/trace.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "platform/terminal/stderr_note.h"
#include "workbench/own_file.h"
#include "workbench/refusal.h"

PortTrace::~PortTrace() {
  if (file_ != nullptr) std::fclose(file_);
}

void PortTrace::Open(const std::string& name) {
  name_ = name;
  int descriptor = OpenOwnFileAfresh("--trace", name);
  file_ = fdopen(descriptor, "w");
  if (file_ == nullptr) {
    int error = errno;
    close(descriptor);
    RefuseRun("--trace " + name + ": " + std::strerror(error));
  }
  // A run makes millions of accesses: write in large pieces.
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

void PortTrace::Access(uint64_t time, PortDirection direction, uint16_t address, uint8_t value) {
  if (file_ == nullptr) return;
  std::fprintf(file_, "%" PRIu64 " %s %04X %02X\n", time,
               direction == PortDirection::In ? "in" : "out", address, value);
}

void PortTrace::End(uint64_t time, uint8_t interruptMask, bool vectorIsDefault) {
  if (file_ == nullptr) return;
  std::fprintf(file_, "%" PRIu64 " end mask %02X vector0F %s\n", time, interruptMask,
               vectorIsDefault ? "default" : "other");
  bool failed = std::ferror(file_) != 0;
  failed = std::fclose(file_) != 0 || failed;
  file_ = nullptr;
  if (failed) WriteNoteOf("kelvaro-sim", "--trace " + name_ + ": the trace is incomplete");
}
