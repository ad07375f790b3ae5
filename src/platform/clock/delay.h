#pragma once

#include <cstdint>

// Waits for milliseconds and tells the time: real time on a machine,
// simulated time on the workbench.
class ClockBackend {
 public:
  virtual ~ClockBackend() = default;
  virtual void Delay(unsigned milliseconds) = 0;
  // Time that only goes forward, in microseconds from any start.
  virtual uint64_t Microseconds() = 0;
};

void DelayInit(ClockBackend& clock);
void Delay(unsigned milliseconds);
// The machine's time; 0 before DelayInit.
uint64_t ClockMicroseconds();
