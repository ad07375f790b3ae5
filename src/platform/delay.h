#pragma once

// Waits for milliseconds: real time on a machine, simulated time on the
// workbench.
class ClockBackend {
 public:
  virtual ~ClockBackend() = default;
  virtual void Delay(unsigned milliseconds) = 0;
};

void DelayInit(ClockBackend& clock);
void Delay(unsigned milliseconds);
