#pragma once
#include <cstdint>

// What the emulated kernel's drivers run on: a clock, the ways a process
// sleeps in the kernel, and the ports' hardware (parport0 to parport2). The
// preloaded emulation runs on real time and the workbench; an in-process
// test on its own clock and what it hangs on the connector.
class KernelHost {
 public:
  static constexpr uint64_t kForever = UINT64_MAX;
  virtual ~KernelHost() = default;
  // CLOCK_MONOTONIC in nanoseconds; looking does not move it.
  virtual uint64_t Now() = 0;
  // Sleeps until the moment (kForever: until a signal); EINTR when a signal
  // handler ran first.
  virtual int SleepUntil(uint64_t moment) = 0;
  // As mutex_lock: no signal ends the wait.
  virtual void SleepThrough(uint64_t nanoseconds) = 0;
  // A register of the port, offset 0 to 2, as its pins make it.
  virtual uint8_t ReadRegister(int parport, int offset) = 0;
  virtual void WriteRegister(int parport, int offset, uint8_t value) = 0;
};
