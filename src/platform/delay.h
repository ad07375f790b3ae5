#pragma once

// Waits for milliseconds: real time on a machine, simulated time on the
// workbench.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Delay(unsigned milliseconds) = 0;
};

void DelayInit(Clock& clock);
void Delay(unsigned milliseconds);
