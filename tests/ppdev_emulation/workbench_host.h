#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kernel_host.h"
#include "pulse_log.h"
#include "workbench/workbench.h"

// The preloaded emulation's host: real time, real sleeps, and the
// workbench's ports, whose simulated clock follows the real one.
class WorkbenchHost : public KernelHost {
 public:
  // kelvaro-sim's options for what hangs on the ports; ends the program with
  // a message on stderr when they make no sense.
  explicit WorkbenchHost(const std::vector<std::string>& options);
  uint64_t Now() override;
  int SleepUntil(uint64_t moment) override;
  void SleepThrough(uint64_t nanoseconds) override;
  uint8_t ReadRegister(int parport, int offset) override;
  void WriteRegister(int parport, int offset, uint8_t value) override;
  // Every programming pulse the card gives from now on goes into the log.
  void LogPulses(PulseLog& log);

 private:
  void CatchUpClock();
  std::unique_ptr<Workbench> bench_;
  uint64_t start_;
};
