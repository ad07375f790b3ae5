#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "workbench/chip_file.h"

// An EPROM of a given size. An erased cell holds FFh; programming can only
// clear bits. Address lines above the chip's size go nowhere, so an address
// reaches the cell at the address modulo the size.
//
// Each cell needs a programming time of its own. The effective pulses that
// ask a bit to be 0 add up; the bit reads 0 once they reach the cell's time,
// and holds with margin once they reach four times that, less the 5 % by
// which the datasheets let a pulse fall short of its length (an algorithm's
// 1 ms pulses and its 3X ms one, all on their shortest, give 3.8 times).
// Bits found 0 in the chip file are taken as programmed with margin.
class Eprom {
 public:
  // Every cell needs the minimum pulse until other times are set.
  Eprom(uint32_t size, uint32_t minimumPulseMicroseconds);

  // Cells as found in a chip file; from now on every change reaches the file.
  void KeepIn(ChipFile& file, std::vector<uint8_t> cells);
  void SetProgrammingTimes(std::vector<uint32_t> microseconds);
  void SetProgrammingVoltage(bool on) { programmingVoltage_ = on; }
  // The cell takes a pulse only from its pulsesNeeded-th effective pulse on.
  void MakeWeak(uint16_t address, uint32_t pulsesNeeded);
  // The cell's flipped bits read inverted in every third access that reads
  // it, the second of each three: an old chip's weak cell.
  void MakeUnstable(uint16_t address, uint8_t flippedBits);
  // The card begins an access: its next reads of a cell are one reading.
  void BeginAccess() { ++access_; }

  uint32_t Size() const { return static_cast<uint32_t>(cells_.size()); }
  uint8_t Read(uint16_t address) const;
  // One programming pulse of the given length. It is effective when the
  // programming voltage is on and the pulse lasts at least the chip's
  // minimum, except on a weak cell that has not yet had enough of them; an
  // effective pulse adds its time to each bit the value has 0.
  void Pulse(uint16_t address, uint8_t value, uint64_t microseconds);

  // Called at the first read or pulse at an address past the size, once: a
  // job's range that wraps is a slip worth telling.
  void OnWrap(std::function<void(uint16_t address)> notice) { onWrap_ = std::move(notice); }
  // Called at every pulse, effective or not, with the cell it reached: what
  // the card's pins showed, for a log outside the simulation.
  void OnPulse(std::function<void(uint32_t cell, uint64_t microseconds)> notice) {
    onPulse_ = std::move(notice);
  }

  uint64_t PulseCount() const { return pulses_; }
  uint64_t PulseMicroseconds() const { return pulseTime_; }
  // Cells whose content some pulse changed, each counted once.
  uint64_t CellsChanged() const { return cellsChanged_; }
  // Cells with a bit that some pulse made 0 and that has had less than four
  // times the cell's time.
  uint64_t CellsWithoutMargin() const;

 private:
  static constexpr uint32_t kMarginPercent = 380;
  struct PulsedCell {
    std::array<uint32_t, 8> bitTimes{};  // microseconds, held at the largest
    uint8_t zerosBefore = 0;  // the bits 0 before its first pulse
    bool pulsed = false;
  };
  uint32_t CellOf(uint16_t address) const;
  bool TakesPulse(uint32_t cell);
  bool HasMargin(uint32_t cell, const PulsedCell& pulsed) const;
  std::vector<uint8_t> cells_;
  std::vector<bool> changed_;
  std::vector<uint32_t> programmingTimes_;
  std::vector<PulsedCell> pulsed_;
  uint64_t minimumPulse_;
  bool programmingVoltage_ = true;
  std::map<uint32_t, uint32_t> pulsesNeeded_;
  std::map<uint32_t, uint32_t> pulsesTaken_;
  struct Unstable {
    uint8_t flippedBits;
    uint64_t readings = 0;  // the accesses that read the cell
    uint64_t lastAccess = 0;
  };
  mutable std::map<uint32_t, Unstable> unstable_;
  uint64_t access_ = 1;
  ChipFile* file_ = nullptr;
  uint64_t pulses_ = 0;
  uint64_t pulseTime_ = 0;
  uint64_t cellsChanged_ = 0;
  std::function<void(uint16_t)> onWrap_;
  std::function<void(uint32_t, uint64_t)> onPulse_;
  mutable bool wrapped_ = false;  // a read notices it too
};
