#include "platform/pc/pulse_observer.h"

namespace {
PulseObserver* observer = nullptr;
}  // namespace

void SetPulseObserver(PulseObserver* newObserver) { observer = newObserver; }

void PulseBegins() {
  if (observer != nullptr) observer->ObservePulseBegins();
}

void PulseEnded(uint16_t cell, unsigned milliseconds) {
  if (observer != nullptr) observer->ObservePulseEnded(cell, milliseconds);
}
