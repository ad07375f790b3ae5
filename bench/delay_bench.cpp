// How closely the real clock's delay keeps its time, and what it costs:
// mean and largest overshoot over 200 calls, and CPU time per millisecond
// waited.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/clock/delay.h"
#include "platform/linux/real_clock.h"

namespace {

// Waits 1 ms and then 50 ms, 200 times each, and prints one line of figures for each length. The
// clock goes to DelayInit before the first Delay call. Each wait is timed on its own, CPU time
// over the whole loop.
constexpr int kCalls = 200;

int64_t Nanoseconds(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void Measure(unsigned milliseconds) {
  const int64_t wanted = static_cast<int64_t>(milliseconds) * 1'000'000;
  int64_t totalOvershoot = 0;
  int64_t largestOvershoot = 0;
  int64_t shortest = INT64_MAX;
  // This clock stands still while the thread sleeps, so a busy wait shows as near 1000 us per ms
  // and a sleeping one as far less.
  const int64_t cpuStart = Nanoseconds(CLOCK_THREAD_CPUTIME_ID);
  for (int call = 0; call < kCalls; ++call) {
    const int64_t start = Nanoseconds(CLOCK_MONOTONIC);
    Delay(milliseconds);
    const int64_t waited = Nanoseconds(CLOCK_MONOTONIC) - start;
    shortest = std::min(shortest, waited);
    totalOvershoot += waited - wanted;
    // Starting from 0, this stays 0 if every wait ends early, while the mean can go negative.
    largestOvershoot = std::max(largestOvershoot, waited - wanted);
  }
  const int64_t cpu = Nanoseconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
  std::printf("delay(%u) x %d: overshoot mean %.1f us, largest %.1f us; shortest wait %.3f ms;"
              " CPU %.1f us per ms waited\n",
              milliseconds, kCalls, totalOvershoot / 1e3 / kCalls, largestOvershoot / 1e3,
              shortest / 1e6, cpu / 1e3 / (static_cast<double>(milliseconds) * kCalls));
  if (shortest < wanted) std::printf("  FAULT: a wait was shorter than asked\n");
}

}  // namespace

int main() {
  RealClock clock;
  DelayInit(clock);
  Measure(1);
  Measure(50);
  return 0;
}
