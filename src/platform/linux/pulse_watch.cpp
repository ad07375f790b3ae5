#include "platform/linux/pulse_watch.h"

namespace {

constexpr uint64_t kNanosecondsPerMillisecond = 1000000;
// A burn of a whole chip on a slow port may stretch every pulse: the line
// names so many and counts the rest.
constexpr size_t kNamed = 10;

}  // namespace

void PulseWatch::ObservePulseBegins() { Begins(kernel_->MonotonicNanoseconds()); }

void PulseWatch::ObservePulseEnded(uint16_t cell, uint8_t milliseconds) {
  Ended(kernel_->MonotonicNanoseconds(), cell, milliseconds);
}

void PulseWatch::Forget() { *this = PulseWatch(*kernel_); }

void PulseWatch::Begins(uint64_t nanoseconds) { begun_ = nanoseconds; }

void PulseWatch::Ended(uint64_t nanoseconds, uint16_t cell, uint8_t milliseconds) {
  if (!begun_) return;
  uint64_t lasted = (nanoseconds - *begun_) / kNanosecondsPerMillisecond;
  begun_.reset();
  if (lasted <= 2u * milliseconds) return;
  ++count_;
  if (lasted > longest_) longest_ = lasted;
  if (named_.size() < kNamed) named_.push_back({cell, milliseconds, lasted});
}

std::string PulseWatch::Verdict(const std::string& cause) const {
  if (count_ == 0) return {};
  std::string text = std::to_string(count_) + (count_ == 1 ? " programming pulse" : " programming pulses") +
                     " lasted more than twice the time asked for:";
  for (size_t at = 0; at < named_.size(); ++at) {
    const Stretched& pulse = named_[at];
    text += (at == 0 ? " cell " : ", cell ") + std::to_string(pulse.cell) + " " +
            std::to_string(pulse.lasted) + " ms of " + std::to_string(pulse.time);
  }
  if (count_ > named_.size())
    text += " and " + std::to_string(count_ - named_.size()) + " more, the longest " +
            std::to_string(longest_) + " ms";
  return text + "; likely cause: " + cause;
}
