/*
 * Keeps the chip's cells in memory and passes changed ones on to the chip file, if there is one.
 * Read and Pulse both find their cell through CellOf; a pulse must then get past the voltage,
 * length and weak-cell checks before it can clear bits.
 */
#include "workbench/eprom.h"

#include <utility>

namespace {
constexpr uint8_t kErased = 0xFF;
}

Eprom::Eprom(uint32_t size, uint32_t minimumPulseMicroseconds)
    : cells_(size, kErased), changed_(size, false), minimumPulse_(minimumPulseMicroseconds) {}

void Eprom::KeepIn(ChipFile& file, std::vector<uint8_t> cells) {
  cells.resize(cells_.size(), kErased);
  cells_ = std::move(cells);
  file_ = &file;
}

void Eprom::MakeWeak(uint16_t address, uint32_t pulsesNeeded) {
  pulsesNeeded_[CellOf(address)] = pulsesNeeded;
}

uint32_t Eprom::CellOf(uint16_t address) const {
  if (address >= Size() && !wrapped_) {
    wrapped_ = true;
    if (onWrap_) onWrap_(address);
  }
  // On a 2716 address 0801h (2049) reaches cell 1.
  return address % Size();
}

uint8_t Eprom::Read(uint16_t address) const { return cells_[CellOf(address)]; }

bool Eprom::TakesPulse(uint32_t cell) {
  auto weak = pulsesNeeded_.find(cell);
  if (weak == pulsesNeeded_.end()) return true;
  // Counts first, then compares: with 3 pulses needed, the first two are lost and the third
  // programs.
  return ++pulsesTaken_[cell] >= weak->second;
}

void Eprom::Pulse(uint16_t address, uint8_t value, uint64_t microseconds) {
  ++pulses_;
  if (!programmingVoltage_ || microseconds < minimumPulse_) return;
  uint32_t cell = CellOf(address);
  if (!TakesPulse(cell)) return;
  uint8_t programmed = cells_[cell] & value;
  // Writing FFh, or a value whose zeros are already there, ends here without a file write.
  if (programmed == cells_[cell]) return;
  cells_[cell] = programmed;
  if (!changed_[cell]) ++cellsChanged_;
  changed_[cell] = true;
  if (file_ != nullptr) file_->WriteCell(cell, programmed);
}
