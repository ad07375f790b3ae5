#pragma once
#include <cstdint>

// One line per programming pulse the card gave, written at once so that no
// end of the program loses one:
//
//   pulse 0040 1012
//
// the cell in four hex digits and the pulse's length in microseconds of real
// time, from the register write that began it to the one that ended it, as
// the card's pins showed them.
class PulseLog {
 public:
  // No file: nothing is written.
  void Open(int descriptor) { descriptor_ = descriptor; }
  void Pulse(uint32_t cell, uint64_t microseconds);

 private:
  int descriptor_ = -1;
};
