#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "workbench/chip_file.h"

// An EPROM of a given size. An erased cell holds FFh; programming can only
// clear bits. Address lines above the chip's size go nowhere, so an address
// reaches the cell at the address modulo the size.
class Eprom {
 public:
  Eprom(uint32_t size, uint32_t minimumPulseMicroseconds);

  // Cells as found in a chip file; from now on every change reaches the file.
  void KeepIn(ChipFile& file, std::vector<uint8_t> cells);
  void SetProgrammingVoltage(bool on) { programmingVoltage_ = on; }
  // The cell takes a pulse only from its pulsesNeeded-th effective pulse on.
  void MakeWeak(uint16_t address, uint32_t pulsesNeeded);

  uint32_t Size() const { return static_cast<uint32_t>(cells_.size()); }
  uint8_t Read(uint16_t address) const;
  // One programming pulse of the given length. It is effective when the
  // programming voltage is on and the pulse lasts at least the chip's
  // minimum; an effective pulse sets cell := cell AND value, except on a weak
  // cell that has not yet had enough of them.
  void Pulse(uint16_t address, uint8_t value, uint64_t microseconds);

  // Called at the first read or pulse at an address past the size, once: a
  // job's range that wraps is a slip worth telling.
  void OnWrap(std::function<void(uint16_t address)> notice) { onWrap_ = std::move(notice); }

  uint64_t PulseCount() const { return pulses_; }
  // Cells whose content some pulse changed, each counted once.
  uint64_t CellsChanged() const { return cellsChanged_; }

 private:
  uint32_t CellOf(uint16_t address) const;
  bool TakesPulse(uint32_t cell);
  std::vector<uint8_t> cells_;
  std::vector<bool> changed_;
  uint64_t minimumPulse_;
  bool programmingVoltage_ = true;
  std::map<uint32_t, uint32_t> pulsesNeeded_;
  std::map<uint32_t, uint32_t> pulsesTaken_;
  ChipFile* file_ = nullptr;
  uint64_t pulses_ = 0;
  uint64_t cellsChanged_ = 0;
  std::function<void(uint16_t)> onWrap_;
  mutable bool wrapped_ = false;  // a read notices it too
};
