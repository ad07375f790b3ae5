/*
 * Simulates the EPROM's cells, which start as FFh and whose bits pulses can only turn from 1 to 0.
 * Pulse adds up the programming time of each bit, clears the bits that have had enough and passes
 * a changed cell to the file, if KeepIn gave one. Weak and unstable cells are exceptions looked up
 * by cell number on the way. The times kept per bit later tell CellsWithoutMargin which cells were
 * burnt too briefly to hold well.
 */
#include "workbench/eprom.h"

#include <algorithm>
#include <utility>

namespace {
constexpr uint8_t kErased = 0xFF;
}

Eprom::Eprom(uint32_t size, uint32_t minimumPulseMicroseconds)
    : cells_(size, kErased),
      changed_(size, false),
      programmingTimes_(size, minimumPulseMicroseconds),
      pulsed_(size),
      minimumPulse_(minimumPulseMicroseconds) {}

void Eprom::KeepIn(ChipFile& file, std::vector<uint8_t> cells) {
  cells.resize(cells_.size(), kErased);
  cells_ = std::move(cells);
  // Only the pointer is kept, so the file must outlive the pulses that write to it.
  file_ = &file;
}

void Eprom::SetProgrammingTimes(std::vector<uint32_t> microseconds) {
  microseconds.resize(cells_.size(), minimumPulse_);
  programmingTimes_ = std::move(microseconds);
}

void Eprom::MakeWeak(uint16_t address, uint32_t pulsesNeeded) {
  pulsesNeeded_[CellOf(address)] = pulsesNeeded;
}

uint32_t Eprom::CellOf(uint16_t address) const {
  // An address past the end wraps, as 8000h becomes cell 0 of 32768, and onWrap_ hears of the
  // first such address only. MakeWeak and MakeUnstable come through here too and can use up that
  // one call.
  if (address >= Size() && !wrapped_) {
    wrapped_ = true;
    if (onWrap_) onWrap_(address);
  }
  return address % Size();
}

void Eprom::MakeUnstable(uint16_t address, uint8_t flippedBits) { unstable_[CellOf(address)] = {flippedBits}; }

uint8_t Eprom::Read(uint16_t address) const {
  uint32_t cell = CellOf(address);
  auto unstable = unstable_.find(cell);
  if (unstable == unstable_.end()) return cells_[cell];
  Unstable& weak = unstable->second;
  // Repeated reads within one access count once and agree. As readings goes 1, 2, 3, 4, 5, the
  // bits flip at 2 and 5, so two of three accesses give the true value.
  if (weak.lastAccess != access_) ++weak.readings, weak.lastAccess = access_;
  bool flipped = weak.readings % 3 == 2;
  return flipped ? static_cast<uint8_t>(cells_[cell] ^ weak.flippedBits) : cells_[cell];
}

bool Eprom::TakesPulse(uint32_t cell) {
  auto weak = pulsesNeeded_.find(cell);
  if (weak == pulsesNeeded_.end()) return true;
  // A cell that needs 3 pulses ignores the first two entirely: they add no bit time either.
  return ++pulsesTaken_[cell] >= weak->second;
}

void Eprom::Pulse(uint16_t address, uint8_t value, uint64_t microseconds) {
  // The counts and onPulse_ cover each pulse, also one that is too short or comes without
  // programming voltage and so changes nothing below.
  ++pulses_;
  pulseTime_ += microseconds;
  if (onPulse_) onPulse_(address % Size(), microseconds);
  if (!programmingVoltage_ || microseconds < minimumPulse_) return;
  uint32_t cell = CellOf(address);
  if (!TakesPulse(cell)) return;
  PulsedCell& pulsed = pulsed_[cell];
  // Taken once, before the first effective pulse changes the cell, so that HasMargin can tell the
  // bits that were already 0 from those burnt here.
  if (!pulsed.pulsed) pulsed.zerosBefore = static_cast<uint8_t>(~cells_[cell]);
  pulsed.pulsed = true;
  std::array<uint32_t, 8>& times = pulsed.bitTimes;
  uint32_t added = static_cast<uint32_t>(std::min<uint64_t>(microseconds, UINT32_MAX));
  uint8_t programmed = cells_[cell];
  for (int bit = 0; bit < 8; ++bit) {
    if ((value >> bit & 1) != 0) continue;
    // The sum stops at UINT32_MAX; wrapping round would make a long-burnt bit look fresh. For a
    // cell that needs 300 microseconds, three accepted pulses of 100 clear the bit at the third.
    times[bit] = times[bit] > UINT32_MAX - added ? UINT32_MAX : times[bit] + added;
    if (times[bit] >= programmingTimes_[cell]) programmed &= static_cast<uint8_t>(~(1u << bit));
  }
  // Further pulses on a bit that is already 0 end here without a file write, but their time has
  // been added and counts towards the margin.
  if (programmed == cells_[cell]) return;
  cells_[cell] = programmed;
  if (!changed_[cell]) ++cellsChanged_;
  changed_[cell] = true;
  if (file_ != nullptr) file_->WriteCell(cell, programmed);
}

// A bit a pulse made 0 has had at least the cell's time; it holds with
// margin from 3.8 times that on.
bool Eprom::HasMargin(uint32_t cell, const PulsedCell& pulsed) const {
  // Adding 99 rounds up: at 3.8 times, a cell time of 101 needs 384 microseconds, not 383.
  uint64_t margin = (uint64_t{kMarginPercent} * programmingTimes_[cell] + 99) / 100;
  for (int bit = 0; bit < 8; ++bit) {
    bool madeZero = (pulsed.zerosBefore >> bit & 1) == 0 && pulsed.bitTimes[bit] >= programmingTimes_[cell];
    if (madeZero && pulsed.bitTimes[bit] < margin) return false;
  }
  return true;
}

uint64_t Eprom::CellsWithoutMargin() const {
  uint64_t without = 0;
  for (uint32_t cell = 0; cell < Size(); ++cell)
    if (pulsed_[cell].pulsed && !HasMargin(cell, pulsed_[cell])) ++without;
  return without;
}
