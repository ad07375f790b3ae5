#pragma once
#include <cstdint>
#include <vector>

// Every cell a verify or blank check compared, with the byte expected and
// the byte the chip gave, so that a verify's diagnosis can look at them all
// together. A cell compared twice (a hex file may give it twice) keeps its
// last comparison.
class ComparedCells {
 public:
  void Add(uint16_t cell, uint8_t expected, uint8_t held);
  bool Has(uint16_t cell) const { return !seen_.empty() && seen_[cell]; }
  uint8_t Expected(uint16_t cell) const { return expected_[cell]; }
  uint8_t Held(uint16_t cell) const { return held_[cell]; }
  bool Differs(uint16_t cell) const { return Has(cell) && expected_[cell] != held_[cell]; }

 private:
  // Sized for all 64K cells at the first one.
  std::vector<bool> seen_;
  std::vector<uint8_t> expected_;
  std::vector<uint8_t> held_;
};
