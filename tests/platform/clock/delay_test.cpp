/*
 * Checks that Delay hands its wait to the clock given to DelayInit, first with a fake that records
 * the waits, then with the real clock, timed from outside.
 */
#include "platform/clock/delay.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/linux/real_clock.h"
#include "support/fake_devices.h"

namespace {

TEST(DelayTest, HandsTheWaitToTheInstalledClock) {
  FakeClock clock;
  DelayInit(clock);
  Delay(7);
  Delay(0);  // returns at once, without the clock
  Delay(50);
  EXPECT_EQ(clock.delays, (std::vector<unsigned>{7, 50}));
}

TEST(DelayTest, RealClockWaitsAtLeastTheTime) {
  RealClock clock;
  DelayInit(clock);
  for (unsigned milliseconds : {1u, 2u, 5u, 20u, 1u, 1u}) {
    auto start = std::chrono::steady_clock::now();
    Delay(milliseconds);
    auto waited = std::chrono::steady_clock::now() - start;
    // Only a lower bound, since the scheduler may wake the thread later.
    EXPECT_GE(waited, std::chrono::milliseconds(milliseconds)) << milliseconds << " ms";
  }
}

}  // namespace
