#pragma once
#include <cstdint>

#include "platform/clock/delay.h"

// Waits on the machine's monotonic clock: sleeps towards the deadline and
// spins only over the last stretch, where a sleep could wake too late.
class RealClock : public ClockBackend {
 public:
  RealClock();
  void Delay(unsigned milliseconds) override;
  uint64_t Microseconds() override;

 private:
  int64_t spinNanoseconds_;
};
