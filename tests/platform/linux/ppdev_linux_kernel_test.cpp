#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/linux/kernel_seam.h"
#include "platform/linux/raw_io_capability.h"
#include "platform/run/break_signal.h"

namespace {

// The real seam, on what every Linux machine has: its answers are the
// kernel's own error numbers.
TEST(LinuxKernelTest, OpenGivesTheErrorNumberOfAMissingDevice) {
  OpenedFile opened = LinuxKernel().Open("/dev/kelvaro-no-such-device");
  EXPECT_EQ(opened.descriptor, -1);
  EXPECT_EQ(opened.error, ENOENT);
}

TEST(LinuxKernelTest, APpdevRequestOnAnotherDeviceIsRefusedAsUnsupported) {
  KernelPorts& kernel = LinuxKernel();
  OpenedFile opened = kernel.Open("/dev/null");
  ASSERT_EQ(opened.error, 0);
  uint8_t byte = 0x5A;
  EXPECT_EQ(kernel.Ioctl(opened.descriptor, PpdevRequest::Exclusive, byte), ENOTTY);
  EXPECT_EQ(kernel.Ioctl(opened.descriptor, PpdevRequest::ReadStatus, byte), ENOTTY);
  EXPECT_EQ(kernel.Ioctl(opened.descriptor, PpdevRequest::DataDirection, byte), ENOTTY);
  kernel.Close(opened.descriptor);
}

TEST(LinuxKernelTest, AFileIsReadWholeAndAMissingOneGivesItsError) {
  FileText status = LinuxKernel().ReadFile("/proc/self/status");
  ASSERT_EQ(status.error, 0);
  EXPECT_EQ(status.text.rfind("Name:", 0), 0u);
  EXPECT_NE(status.text.find("CapEff:"), std::string::npos);  // read past the first block
  FileText missing = LinuxKernel().ReadFile("/proc/sys/dev/parport/parport9/base-addr");
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_TRUE(missing.text.empty());
  EXPECT_EQ(LinuxKernel().ReadFile("/proc/self").error, EISDIR);
  EXPECT_EQ(LinuxKernel().Stat("/proc/self"), 0);
  EXPECT_EQ(LinuxKernel().Stat("/proc/sys/dev/parport/parport9"), ENOENT);
}

// The alarm's signal is SIGRTMIN, under the break handlers as in a run: from
// the alarm it is no break, from anyone else it is one.
TEST(LinuxKernelTest, AnAlarmEndsABlockingCallWithEintrAgainAndAgain) {
  InstallBreakHandlers();
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  char byte = 0;
  LinuxKernel().InterruptEvery(10000000);  // 10 ms; the pipe stays empty
  for (int wait = 0; wait < 2; ++wait) {
    EXPECT_EQ(read(ends[0], &byte, 1), -1);
    EXPECT_EQ(errno, EINTR);
  }
  LinuxKernel().InterruptEvery(0);  // cancelled: a wait past the 10 ms times out
  EXPECT_FALSE(BreakPending());
  pollfd empty = {ends[0], POLLIN, 0};
  EXPECT_EQ(poll(&empty, 1, 50), 0);
  kill(getpid(), SIGRTMIN);
  EXPECT_TRUE(BreakPending());
  ClearBreak();
  close(ends[0]);
  close(ends[1]);
}

// As root (CI) the process has CAP_SYS_RAWIO to give up; as a user nothing.
// In a child of its own, so that the test program keeps what it has.
TEST(LinuxKernelTest, GivingUpRawIoKeepsEveryOtherCapability) {
  constexpr uint64_t kRawIo = uint64_t{1} << kRawIoCapability;
  auto giveUp = [] {
    KernelPorts& kernel = LinuxKernel();
    CapabilitySets before;
    CapabilitySets after;
    if (kernel.GetCapabilities(before) != 0) return "capget before";
    if (GiveUpRawIo(kernel) != 0) return "the drop failed";
    if (kernel.GetCapabilities(after) != 0) return "capget after";
    if (after.effective != (before.effective & ~kRawIo)) return "effective set";
    if (after.permitted != (before.permitted & ~kRawIo)) return "permitted set";
    if (after.inheritable != before.inheritable) return "inheritable set";
    if (kernel.Ioperm(0x378, 3, true) == 0) return "port instructions still allowed";
    if (GiveUpRawIo(kernel) != 0) return "a second drop failed";  // nothing left to give up
    return "given up";
  };
  EXPECT_EXIT((std::fputs(giveUp(), stderr), std::exit(0)), ::testing::ExitedWithCode(0), "^given up$");
}

// Lowered, CAP_SYS_RAWIO stays permitted but opens no port; raised, it does
// again where the kernel has ioperm (the grant is given back at once, no
// port is touched).
TEST(LinuxKernelTest, RawIoLoweredIsOnlyPermittedAndRaisedIsEffectiveAgain) {
  constexpr uint64_t kRawIo = uint64_t{1} << kRawIoCapability;
  auto lowerAndRaise = [] {
    KernelPorts& kernel = LinuxKernel();
    CapabilitySets sets;
    if (kernel.GetCapabilities(sets) != 0) return "capget";
    if ((sets.permitted & kRawIo) == 0) return "lowered and raised";  // a user: nothing to do
    if (LowerRawIo(kernel) != 0 || kernel.GetCapabilities(sets) != 0) return "the lowering failed";
    if ((sets.effective & kRawIo) != 0 || (sets.permitted & kRawIo) == 0) return "lowered sets";
    if (kernel.Ioperm(0x378, 3, true) == 0) return "ioperm while lowered";
    if (RaiseRawIo(kernel) != 0 || kernel.GetCapabilities(sets) != 0) return "the raise failed";
    if ((sets.effective & kRawIo) == 0) return "raised sets";
    int granted = kernel.Ioperm(0x378, 3, true);  // ENOSYS: a kernel built without ioperm
    if (granted != 0 && granted != ENOSYS) return "ioperm while raised";
    if (granted == 0) kernel.Ioperm(0x378, 3, false);
    return "lowered and raised";
  };
  EXPECT_EXIT((std::fputs(lowerAndRaise(), stderr), std::exit(0)), ::testing::ExitedWithCode(0),
              "^lowered and raised$");
}

// The wait for another holder sleeps its time, and not at all once a break
// came in, also one that came just before the sleep began.
TEST(LinuxKernelTest, ASleepLastsItsTimeOrEndsAtOnceAfterABreak) {
  KernelPorts& kernel = LinuxKernel();
  InstallBreakHandlers();
  uint64_t start = kernel.MonotonicNanoseconds();
  kernel.Sleep(20000000);
  EXPECT_GE(kernel.MonotonicNanoseconds() - start, 20000000u);
  RaiseBreakForTest();
  start = kernel.MonotonicNanoseconds();
  kernel.Sleep(60000000000);  // a minute
  EXPECT_LT(kernel.MonotonicNanoseconds() - start, 30000000000u);
  ClearBreak();
}

TEST(LinuxKernelTest, TheMonotonicClockMovesOn) {
  KernelPorts& kernel = LinuxKernel();
  uint64_t start = kernel.MonotonicNanoseconds();
  uint64_t later = start;
  while (later == start) later = kernel.MonotonicNanoseconds();
  EXPECT_GT(later, start);
}

}  // namespace
