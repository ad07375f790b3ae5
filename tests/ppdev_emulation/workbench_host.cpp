/*
 * Runs the emulated kernel on the real monotonic clock and real sleeps, with a simulated workbench
 * behind the port registers. Each register access first brings the simulated clock up to the real
 * time passed since construction, so the simulated hardware sees the pauses the program makes
 * between accesses.
 */
#include "workbench_host.h"

#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/run/program_end.h"
#include "workbench/options.h"

namespace {

uint64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

std::unique_ptr<Workbench> BuildWorkbench(const std::vector<std::string>& options) {
  // The parser expects a main-style argv, so a program name fills the first place. The other
  // pointers borrow from options, which outlives the call.
  std::vector<const char*> argv = {"ppdev-emulation"};
  for (const std::string& option : options) argv.push_back(option.c_str());
  try {
    WorkbenchCommandLine line = ParseWorkbenchOptions(static_cast<int>(argv.size()), argv.data(), "");
    if (!line.programArguments.empty() || !line.options.traceFile.empty() || line.options.stats ||
        line.options.realTime) {
      std::fputs("ppdev emulation: KELVARO_PPDEV_WORKBENCH takes the workbench's options only;"
                 " the log stands for --trace\n", stderr);
      std::_Exit(121);
    }
    return std::make_unique<Workbench>(line.options);
  } catch (const ProgramEnd&) {  // the refusal is on stderr
    std::_Exit(121);
  }
}

}  // namespace

WorkbenchHost::WorkbenchHost(const std::vector<std::string>& options)
    : bench_(BuildWorkbench(options)), start_(MonotonicNanoseconds()) {}

uint64_t WorkbenchHost::Now() { return MonotonicNanoseconds(); }

int WorkbenchHost::SleepUntil(uint64_t moment) {
  // The clock is read again after each slice, so 2.5 seconds pass as 1, 1 and 0.5; a moment
  // already past returns 0 without sleeping.
  for (uint64_t now = Now(); now < moment; now = Now()) {
    uint64_t left = moment - now;
    if (left > 1000000000u) left = 1000000000u;  // a second at a time, also for ever
    timespec wait{static_cast<time_t>(left / 1000000000u), static_cast<long>(left % 1000000000u)};
    if (nanosleep(&wait, nullptr) != 0 && errno == EINTR) return EINTR;
  }
  return 0;
}

void WorkbenchHost::SleepThrough(uint64_t nanoseconds) {
  // The end is fixed once, so a wait resumed after a signal does not grow longer.
  for (uint64_t end = Now() + nanoseconds; SleepUntil(end) == EINTR;) {
  }
}

void WorkbenchHost::CatchUpClock() {
  SimClock& clock = bench_->SimulatedClock();
  uint64_t now = (Now() - start_) / 1000;
  // The clock only moves forward; without the test, a simulated clock already ahead would make the
  // unsigned difference wrap to a huge step.
  if (now > clock.Now()) clock.Advance(now - clock.Now());
}

uint8_t WorkbenchHost::ReadRegister(int parport, int offset) {
  CatchUpClock();
  return bench_->Read(parport, static_cast<PortRegister>(offset));
}

void WorkbenchHost::WriteRegister(int parport, int offset, uint8_t value) {
  CatchUpClock();
  bench_->Write(parport, static_cast<PortRegister>(offset), value);
}

void WorkbenchHost::LogPulses(PulseLog& log) {
  // The callback keeps a reference to the log, so the log must live as long as the card can give
  // pulses.
  bench_->Chip().OnPulse([&log](uint32_t cell, uint64_t microseconds) { log.Pulse(cell, microseconds); });
}
