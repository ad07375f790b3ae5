/*
 * Wires clock, chip, card, box and printer ports together from the options and passes the
 * program's register accesses to them. For each access ObservePortAccess has to come first: it
 * notes the start time and advances the clock, then Write changes the pins and samples them for
 * the dump. EndTrace ends both records at the same simulated time, and Stats joins the chip's
 * counters with the workbench's own.
 */
#include "workbench/workbench.h"

#include <cstdio>
#include <vector>

#include "workbench/programming_times.h"

#include "platform/terminal/stderr_note.h"
#include "texts/hex_number.h"

namespace {
constexpr uint32_t kMicrosecondsPerMillisecond = 1000;

// On a chip of 2048 cells, address 0900h is reported as cell 0100h, since 2304 % 2048 = 256.
void WarnOfWrap(const ChipType& type, uint16_t address) {
  WriteNoteOf("kelvaro-sim", "warning: the job reaches cell " + WordInHex(address) + ", past the " +
                                std::string(type.name) + "'s " + std::to_string(type.size) +
                                " cells; the addresses wrap (" + WordInHex(address) + " is cell " +
                                WordInHex(static_cast<uint16_t>(address % type.size)) + ")");
}
std::vector<uint32_t> ProgrammingTimesFor(const WorkbenchOptions& options) {
  uint32_t size = options.chipType.size;
  // A time given in the options applies to all cells and leaves the seed unused.
  if (options.cellTimeMicroseconds) return std::vector<uint32_t>(size, *options.cellTimeMicroseconds);
  return DrawProgrammingTimes(ProgrammingTimesOf(options.chipType.name), size, options.seed);
}
}  // namespace

// The clock takes a raw pointer to the pacer, so realClock_ has to stay declared before clock_ in
// the class. The option counts ports from 1, ports_ from 0.
Workbench::Workbench(const WorkbenchOptions& options)
    : realClock_(options.realTime ? std::make_unique<RealClock>() : nullptr),
      clock_(realClock_.get()),
      eprom_(options.chipType.size, options.minimumPulseMs * kMicrosecondsPerMillisecond),
      card_(eprom_, clock_),
      boxPort_(options.boxPort - 1) {
  if (!options.chipFile.empty()) {
    eprom_.KeepIn(chipFile_,
                  chipFile_.Open(options.chipFile, options.chipType.size, std::string(options.chipType.name)));
  }
  if (!options.traceFile.empty()) trace_.Open(options.traceFile);
  eprom_.SetProgrammingTimes(ProgrammingTimesFor(options));
  eprom_.SetProgrammingVoltage(options.programmingVoltage);
  // The handler keeps its own copy of the type, as it can run after the constructor has returned.
  eprom_.OnWrap([type = options.chipType](uint16_t address) { WarnOfWrap(type, address); });
  for (const WeakCell& weak : options.weakCells) {
    eprom_.MakeWeak(static_cast<uint16_t>(weak.address), weak.pulsesNeeded);
  }
  for (const FlickeringCell& unstable : options.flickeringCells) {
    eprom_.MakeUnstable(static_cast<uint16_t>(unstable.address), unstable.flippedBits);
  }
  // The card is plugged in before the box is attached, since Attach reports the pin levels at
  // once. The pin dump opens last, so that its levels at time 0 show the finished wiring.
  if (options.card) box_.Plug(options.slot, card_);
  if (options.box) ports_.at(boxPort_).Attach(box_);
  if (!options.vcdFile.empty()) pins_.Open(options.vcdFile, PinsOfBox());
}

BoxPins Workbench::PinsOfBox() {
  return BoxPins{ports_[boxPort_].Outputs(), box_.Inputs(), box_.LatchedRegister(), box_.SelectedSlot(),
                 card_.Pulsing()};
}

uint8_t Workbench::Read(int index, PortRegister reg) {
  return ports_[index].Read(static_cast<uint8_t>(reg));
}

// Only writes change pins: a read has no effect on the box or the card.
void Workbench::Write(int index, PortRegister reg, uint8_t value) {
  ports_[index].Write(static_cast<uint8_t>(reg), value);
  // Sampled after the write but under accessBegan_, as the clock has already moved on by 1 us.
  if (index == boxPort_ && pins_.IsOpen()) pins_.Sample(accessBegan_, PinsOfBox());
}

void Workbench::EndTrace(uint8_t interruptMask, bool vectorIsDefault) {
  trace_.End(clock_.Now(), interruptMask, vectorIsDefault);
  pins_.End(clock_.Now());
}

WorkbenchStats Workbench::Stats() const {
  WorkbenchStats stats;
  stats.portAccesses = portAccesses_;
  stats.programmingPulses = eprom_.PulseCount();
  stats.cellsChanged = eprom_.CellsChanged();
  stats.cellsWithoutMargin = eprom_.CellsWithoutMargin();
  stats.pulseMicroseconds = eprom_.PulseMicroseconds();
  stats.simulatedMicroseconds = clock_.Now();
  return stats;
}
