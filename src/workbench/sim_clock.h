#pragma once
#include <cstdint>

#include "platform/clock/delay.h"

// The workbench's time in microseconds. Port accesses and delays advance it;
// with a pacer a delay also waits that long for real.
class SimClock : public ClockBackend {
 public:
  explicit SimClock(ClockBackend* pacer = nullptr) : pacer_(pacer) {}
  void Delay(unsigned milliseconds) override;
  uint64_t Microseconds() override { return now_; }
  void Advance(uint64_t microseconds) { now_ += microseconds; }
  uint64_t Now() const { return now_; }

 private:
  ClockBackend* pacer_;
  uint64_t now_ = 0;
};
