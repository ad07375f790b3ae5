#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/kernel_seam.h"
#include "platform/pc/port_events.h"
#include "platform/pc/pulse_observer.h"

// The card's programming pulses timed on the kernel's clock, from the start
// of the transfer that begins one to the end of the one that ends it: the
// pulse and at most two bus transfers. A pulse that lasted more than twice
// its time, counted in whole milliseconds, is kept for the end of the run.
class PulseWatch : public PulseObserver {
 public:
  explicit PulseWatch(KernelPorts& kernel) : kernel_(&kernel) {}

  void ObservePulseBegins() override;
  void ObservePulseEnded(uint16_t cell, unsigned milliseconds) override;
  // The same at a time of the clock.
  void Begins(uint64_t nanoseconds);
  void Ended(uint64_t nanoseconds, uint16_t cell, unsigned milliseconds);
  // Forgets the pulses seen so far.
  void Forget();
  // The pulses that lasted too long so far, of the likely cause; none when
  // there were none.
  std::optional<PulsesStretched> Stretched(PulseCause cause, const std::string& device) const;

 private:
  KernelPorts* kernel_;
  std::optional<uint64_t> begun_;
  PulsesStretched stretched_;
};
