#pragma once
#include <cstdint>

// Hears of the card's programming pulses beside the port accesses that make
// them: a backend on real time may time them.
class PulseObserver {
 public:
  virtual ~PulseObserver() = default;
  // A pulse begins with the next port write.
  virtual void ObservePulseBegins() = 0;
  // The cell's pulse, asked to last so many milliseconds, ended with the
  // last port write.
  virtual void ObservePulseEnded(uint16_t cell, unsigned milliseconds) = 0;
};
// Set once by the program's main; nullptr: none.
void SetPulseObserver(PulseObserver* observer);

// The card's programming pulse, told to the observer.
void PulseBegins();
void PulseEnded(uint16_t cell, unsigned milliseconds);
