#include "workbench/workbench.h"

#include <cstdio>

#include "platform/run/program_end.h"

namespace {
constexpr uint32_t kMicrosecondsPerMillisecond = 1000;

std::string Hex(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04Xh", value);
  return text;
}

void WarnOfWrap(const ChipType& type, uint16_t address) {
  std::string line = "kelvaro-sim: warning: the job reaches cell " + Hex(address) + ", past the " +
                     type.name + "'s " + std::to_string(type.size) + " cells; the addresses wrap (" +
                     Hex(address) + " is cell " + Hex(address % type.size) + ")\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}
}  // namespace

Workbench::Workbench(const WorkbenchOptions& options)
    : realClock_(options.realTime ? std::make_unique<RealClock>() : nullptr),
      clock_(realClock_.get()),
      eprom_(options.chipType.size, options.minimumPulseMs * kMicrosecondsPerMillisecond),
      card_(eprom_, clock_),
      boxPort_(options.boxPort - 1),
      boxBase_(kPortBases.at(boxPort_)) {
  if (!options.chipFile.empty()) {
    eprom_.KeepIn(chipFile_,
                  chipFile_.Open(options.chipFile, options.chipType.size, options.chipType.name));
  }
  if (!options.traceFile.empty()) trace_.Open(options.traceFile);
  eprom_.SetProgrammingVoltage(options.programmingVoltage);
  eprom_.OnWrap([type = options.chipType](uint16_t address) { WarnOfWrap(type, address); });
  for (const WeakCell& weak : options.weakCells) {
    eprom_.MakeWeak(static_cast<uint16_t>(weak.address), weak.pulsesNeeded);
  }
  box_.Plug(options.slot, card_);
  ports_.at(boxPort_).Attach(box_);
  if (!options.vcdFile.empty()) pins_.Open(options.vcdFile, PinsOfBox());
}

BoxPins Workbench::PinsOfBox() {
  return BoxPins{ports_[boxPort_].Outputs(), box_.Inputs(), box_.LatchedRegister(), box_.SelectedSlot(),
                 card_.Pulsing()};
}

PortPlace Workbench::PortAt(uint16_t address) {
  if (std::optional<PortPlace> place = PlaceIn(kPortBases, address)) return *place;
  ConsistencyStop("no printer port register at " + std::to_string(address));
}

// The box's port straight away: the bus makes nearly every access there.
uint8_t Workbench::Read(uint16_t address) {
  if (std::optional<uint8_t> reg = BoxPortRegister(address)) return ports_[boxPort_].Read(*reg);
  PortPlace place = PortAt(address);
  return ports_[place.port].Read(static_cast<uint8_t>(place.reg));
}

void Workbench::Write(uint16_t address, uint8_t value) {
  if (std::optional<uint8_t> reg = BoxPortRegister(address)) {
    ports_[boxPort_].Write(*reg, value);
    // Only writes change pins: a read has no effect on the box or the card.
    if (pins_.IsOpen()) pins_.Sample(accessBegan_, PinsOfBox());
    return;
  }
  PortPlace place = PortAt(address);
  ports_[place.port].Write(static_cast<uint8_t>(place.reg), value);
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
  stats.simulatedMicroseconds = clock_.Now();
  return stats;
}
