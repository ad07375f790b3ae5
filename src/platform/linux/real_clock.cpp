#include "platform/linux/real_clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <cerrno>

namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
// How long before the deadline the sleep ends. Covers the wake-up latency of
// an idle machine with the timer slack at its minimum; spun, it is what a
// wait costs of the processor, under a tenth of a 1 ms delay.
constexpr int64_t kSpinNanoseconds = 80'000;

int64_t Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

void SleepUntil(int64_t deadline) {
  timespec until;
  until.tv_sec = static_cast<time_t>(deadline / kNanosecondsPerSecond);
  until.tv_nsec = static_cast<long>(deadline % kNanosecondsPerSecond);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

RealClock::RealClock() : spinNanoseconds_(kSpinNanoseconds) {
  // The default slack of 50 us would let the sleep end that much later.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

uint64_t RealClock::Microseconds() { return static_cast<uint64_t>(Now() / 1000); }

void RealClock::Delay(unsigned milliseconds) {
  const int64_t deadline = Now() + static_cast<int64_t>(milliseconds) * 1'000'000;
  if (deadline - Now() > spinNanoseconds_) SleepUntil(deadline - spinNanoseconds_);
  while (Now() < deadline) CpuRelax();
}
