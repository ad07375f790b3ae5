#include "platform/clock/delay.h"

#include "platform/run/program_end.h"

namespace {
ClockBackend* installedClock = nullptr;
}

void DelayInit(ClockBackend& clock) { installedClock = &clock; }

uint64_t ClockMicroseconds() {
  return installedClock != nullptr ? installedClock->Microseconds() : 0;
}

void Delay(unsigned milliseconds) {
  if (milliseconds == 0) return;
  if (installedClock == nullptr) ConsistencyStop("Delay before DelayInit");
  installedClock->Delay(milliseconds);
}
