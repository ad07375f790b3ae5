/*
 * Advances simulated time by each delay, after the pacer's real wait if there is one.
 */
#include "workbench/sim_clock.h"

void SimClock::Delay(unsigned milliseconds) {
  if (pacer_ != nullptr) pacer_->Delay(milliseconds);
  // Widened before the multiplication, which could overflow a 32-bit unsigned.
  Advance(static_cast<uint64_t>(milliseconds) * 1000);
}
