// A fault the processor raised reaches the handler that was there before
// (a sanitizer's, a fuzzer's) as the fault itself: its address and its code,
// not a signal sent again from inside our handler.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>

#include "platform/run/crash_signal.h"

namespace {

// Read at run time, so that the compiler sees no bad access.
volatile uintptr_t badAddress = 16;

void Say(const char (&text)[26]) {
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, text, sizeof text - 1);
}

void ReportWhatCame(int, siginfo_t* info, void*) {
  bool trueFault = info->si_code > 0 && reinterpret_cast<uintptr_t>(info->si_addr) == badAddress;
  Say(trueFault ? "the fault at its address\n" : "a signal sent again.....\n");
  _exit(3);
}

TEST(CrashSignalTest, AFaultReachesTheHandlerBeforeAsTheFaultItself) {
  auto crash = [] {
    struct sigaction before = {};
    before.sa_sigaction = ReportWhatCame;
    sigemptyset(&before.sa_mask);
    before.sa_flags = SA_SIGINFO;
    sigaction(SIGSEGV, &before, nullptr);
    InstallCrashHandlers();
    *reinterpret_cast<volatile int*>(badAddress) = 1;
  };
  EXPECT_EXIT(crash(), ::testing::ExitedWithCode(3), "^the fault at its address\n$");
}

// A breakpoint instruction's trap does not come again once the handler
// returns, as a fault does: the handler sends it again, and the process ends
// by it instead of running on past the breakpoint.
TEST(CrashSignalTest, ATrapEndsTheProcessByItsSignal) {
#if defined(__x86_64__) || defined(__i386__)
  auto trap = [] {
    InstallCrashHandlers();
    __asm__ volatile("int3");
    _exit(0);  // run on past the breakpoint
  };
  EXPECT_EXIT(trap(), ::testing::KilledBySignal(SIGTRAP), "");
#else
  GTEST_SKIP() << "the breakpoint instruction here is x86's";
#endif
}

}  // namespace
