#include "platform/linux/pulse_watch.h"

namespace {

constexpr uint64_t kNanosecondsPerMillisecond = 1000000;
// A burn of a whole chip on a slow port may stretch every pulse: the line
// names so many and counts the rest.
constexpr size_t kNamed = 10;

}  // namespace

void PulseWatch::ObservePulseBegins() { Begins(kernel_->MonotonicNanoseconds()); }

void PulseWatch::ObservePulseEnded(uint16_t cell, unsigned milliseconds) {
  Ended(kernel_->MonotonicNanoseconds(), cell, milliseconds);
}

void PulseWatch::Forget() { *this = PulseWatch(*kernel_); }

void PulseWatch::Begins(uint64_t nanoseconds) { begun_ = nanoseconds; }

void PulseWatch::Ended(uint64_t nanoseconds, uint16_t cell, unsigned milliseconds) {
  if (!begun_) return;
  uint64_t lasted = (nanoseconds - *begun_) / kNanosecondsPerMillisecond;
  begun_.reset();
  if (lasted <= 2u * milliseconds) return;
  ++stretched_.count;
  if (lasted > stretched_.longest) stretched_.longest = lasted;
  if (stretched_.named.size() < kNamed) stretched_.named.push_back({cell, milliseconds, lasted});
}

std::optional<PulsesStretched> PulseWatch::Stretched(PulseCause cause,
                                                     const std::string& device) const {
  if (stretched_.count == 0) return std::nullopt;
  PulsesStretched pulses = stretched_;
  pulses.cause = cause;
  pulses.device = device;
  return pulses;
}
