#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/kernel_seam.h"
#include "platform/pc/pulse_observer.h"

// The card's programming pulses timed on the kernel's clock, from the start
// of the transfer that begins one to the end of the one that ends it: the
// pulse and at most two bus transfers. A pulse that lasted more than twice
// its time, counted in whole milliseconds, is kept for the end of the run.
class PulseWatch : public PulseObserver {
 public:
  explicit PulseWatch(KernelPorts& kernel) : kernel_(&kernel) {}

  void ObservePulseBegins() override;
  void ObservePulseEnded(uint16_t cell, uint8_t milliseconds) override;
  // The same at a time of the clock.
  void Begins(uint64_t nanoseconds);
  void Ended(uint64_t nanoseconds, uint16_t cell, uint8_t milliseconds);
  // Forgets the pulses seen so far.
  void Forget();
  // The line for stderr that names the stretched pulses and their likely
  // cause; empty when there were none.
  std::string Verdict(const std::string& cause) const;

 private:
  struct Stretched {
    uint16_t cell;
    uint8_t time;      // milliseconds asked for
    uint64_t lasted;   // milliseconds
  };
  KernelPorts* kernel_;
  std::optional<uint64_t> begun_;
  std::vector<Stretched> named_;  // the first few
  uint64_t count_ = 0;
  uint64_t longest_ = 0;
};
