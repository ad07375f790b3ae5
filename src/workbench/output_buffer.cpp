/*
 * Gathers text and writes it to a descriptor it owns, a piece at a time, keeping any failure until
 * Close reports it.
 */
#include "workbench/output_buffer.h"

#include <unistd.h>

#include "platform/retried_calls.h"

namespace {
// A run makes millions of port accesses and pin changes: large pieces.
constexpr size_t kPiece = 1 << 20;
}  // namespace

OutputBuffer::~OutputBuffer() {
  if (descriptor_ >= 0) close(descriptor_);
}

void OutputBuffer::Open(int descriptor) {
  descriptor_ = descriptor;
  text_.clear();
  text_.reserve(kPiece + 4096);
  failed_ = false;
}

void OutputBuffer::Append(std::string_view text) {
  text_ += text;
  HandOnWhenLarge();
}

void OutputBuffer::HandOnWhenLarge() {
  if (text_.size() >= kPiece) HandOn();
}

void OutputBuffer::HandOn() {
  if (!failed_ && descriptor_ >= 0) failed_ = WriteWhole(descriptor_, text_) != 0;
  // Emptied even after a failure, so a long run's text does not pile up in memory.
  text_.clear();
}

bool OutputBuffer::Close() {
  if (descriptor_ < 0) return !failed_;
  HandOn();
  // close stands first so that an earlier failure cannot skip it.
  failed_ = close(descriptor_) != 0 || failed_;
  descriptor_ = -1;
  return !failed_;
}
