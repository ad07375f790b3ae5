/*
 * Feeds chosen begin and end times to a PulseWatch and compares the sentence it yields with the
 * expected text, character for character. Begins and Ended bracket one pulse; Told then asks
 * Stretched for what was kept and turns it into text. No test waits for real time, so the limits
 * are hit to the nanosecond.
 */
#include <gtest/gtest.h>

#include "platform/linux/pulse_watch.h"
#include "platform/terminal/port_event_text.h"
#include "support/emulated_kernel_ports.h"

namespace {

constexpr uint64_t kMs = 1000000;
const std::string kLate =
    "; likely cause: the machine did not run kelvaro in time (a heavy load, or the process stopped)";

// The line on stderr for what the watch kept; empty when it kept nothing.
std::string Told(const PulseWatch& watch) {
  std::optional<PulsesStretched> stretched = watch.Stretched(PulseCause::LateMachine, "");
  return stretched ? PortEventText(*stretched) : "";
}

TEST(PulseWatchTest, APulseIsNamedWhenItLastedMoreThanTwiceItsTimeInWholeMilliseconds) {
  struct Case {
    unsigned time;
    uint64_t lasted;  // nanoseconds
    bool named;
  };
  // The duration is cut to whole milliseconds and must exceed the double: for 20 ms, 41 ms less 1
  // ns counts as 40 and passes, 41 ms is named. If 300 were cut to a byte it would be 44, and the
  // 600 ms pulse would be named.
  const Case cases[] = {
      {20, 40 * kMs, false}, {20, 41 * kMs - 1, false}, {20, 41 * kMs, true},
      {0, kMs - 1, false},   {0, kMs, true},            {255, 511 * kMs, true},
      // An intelligent burn's overprogramming pulse, longer than a byte counts.
      {300, 600 * kMs, false}, {300, 601 * kMs, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.time) + " ms, lasted " + std::to_string(c.lasted) + " ns");
    EmulatedKernelPorts kernel;  // its clock unused: each pulse comes with its time
    PulseWatch watch(kernel);
    // A start other than 0 shows that the difference is timed, not the end time alone.
    watch.Begins(5 * kMs);
    watch.Ended(5 * kMs + c.lasted, 7, c.time);
    std::string expected = "1 programming pulse lasted more than twice the time asked for: cell 7 " +
                           std::to_string(c.lasted / kMs) + " ms of " + std::to_string(c.time) +
                           kLate;
    EXPECT_EQ(Told(watch), c.named ? expected : "");
  }
}

TEST(PulseWatchTest, TheFirstTenAreNamedAndTheRestCountedWithTheLongest) {
  EmulatedKernelPorts kernel;
  PulseWatch watch(kernel);
  uint64_t now = 0;
  // Asked for 10 ms, each cell exceeds 20. Cells 10, 11 and 12 last 40, 900 and 42 ms, so the
  // longest is neither the first nor the last of those merely counted.
  for (uint16_t cell = 0; cell < 13; ++cell) {
    watch.Begins(now);
    now += (cell == 11 ? 900 : 30 + cell) * kMs;
    watch.Ended(now, cell, 10);
  }
  watch.Ended(now + 5000 * kMs, 99, 10);  // no pulse began: nothing to time
  EXPECT_EQ(Told(watch),
            "13 programming pulses lasted more than twice the time asked for: cell 0 30 ms of 10, "
            "cell 1 31 ms of 10, cell 2 32 ms of 10, cell 3 33 ms of 10, cell 4 34 ms of 10, cell 5 "
            "35 ms of 10, cell 6 36 ms of 10, cell 7 37 ms of 10, cell 8 38 ms of 10, cell 9 39 ms "
            "of 10 and 3 more, the longest 900 ms" + kLate);
}

}  // namespace
