#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "platform/linux/ppdev_port.h"
#include "platform/run/break_signal.h"
#include "platform/run/program_end.h"
#include "ppdev_program_fixture.h"
#include "screen_model.h"
#include "support/seen.h"
#include "support/text_lines.h"
#include "support/verdict_lines.h"

namespace {

const std::string kWaitNote =
    "kelvaro: another program holds /dev/parport0; kelvaro waits until it lets go "
    "(Ctrl-C ends the wait)\n";
const std::string kSharedNote =
    "kelvaro: /dev/parport0 is shared with lp (the printer driver), registered for the port: a "
    "program that waits for the port meanwhile can stall the job; unloading lp (sudo modprobe -r "
    "lp) gives the port to kelvaro alone\n";

// Ctrl-C typed on the terminal: the terminal echoes ^C itself and the kernel
// sends SIGINT, as its own (SI_KERNEL).
void CtrlCOnTheTerminal(FakeScreen& screen) {
  screen.output += "^C";
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  info.si_signo = SIGINT;
  info.si_code = SI_KERNEL;
  syscall(SYS_rt_sigqueueinfo, getpid(), SIGINT, &info);
}

// lp, or a program sharing the port with it, holds parport0 for a while: the
// box is on the port all along.
class HeldPortTest : public PpdevProgramTest {
 protected:
  void HoldThePortFor(uint64_t nanoseconds) {
    kernel.model.drivers = {"lp"};
    kernel.model.holder = "lp";  // printing
    kernel.model.holdsFor = nanoseconds;
  }
  void TearDown() override { TerminalShowsBreakKey(false); }
};

// Where the first call of the kernel that holds the word stands among the
// run's calls; the number of calls if none.
size_t FirstWith(const std::vector<std::string>& calls, const std::string& word) {
  for (size_t at = 0; at < calls.size(); ++at)
    if (calls[at].find(word) != std::string::npos) return at;
  return calls.size();
}

const std::string kActive = "read /proc/sys/dev/parport/parport0/devices/active";

TEST_F(HeldPortTest, TheWaitIsOutsideTheKernelTheScreenIsOutAndAfterASecondStderrSaysWhy) {
  eprom.Pulse(0, 0x5A, 100000);  // burnt earlier
  HoldThePortFor(5 * kSecond);
  std::string seenWhileWaiting;
  kernel.claimWaits = [&] {
    if (seenWhileWaiting.empty()) seenWhileWaiting = screen.output;
  };

  Run read = RunKelvaro({"1", "3", "L", "@one.bin", "0", "1"});
  EXPECT_EQ(read.code, 0) << output << read.errors;
  EXPECT_EQ(BesideTheVerdict(read.errors), kWaitNote + kSharedNote);
  EXPECT_EQ(seenWhileWaiting, "\x1b[2J\x1b[H\r\n");  // the cleared screen, not in a buffer
  EXPECT_EQ(ReadWholeFile(dir.File("one.bin")), "\x5A");
  // The holder is looked at every 20 ms, and the port claimed only once it
  // says none: no claim sleeps in the kernel, none is woken.
  EXPECT_EQ(FirstCalls(6), (std::vector<std::string>{
                               "read /proc/sys/dev/parport/parport0/base-addr",
                               "read /proc/sys/dev/parport/parport1/base-addr",
                               "read /proc/sys/dev/parport/parport2/base-addr",
                               "open /dev/parport0 = 3",
                               kActive,
                               kActive,
                           }));
  size_t looks = kernel.CallsWith("devices/active").size();
  EXPECT_GE(looks, 5 * kSecond / kHolderLookNanoseconds);
  EXPECT_LE(looks, 5 * kSecond / kHolderLookNanoseconds + 2);
  size_t claim = FirstWith(kernel.calls, "PPEXCL");
  EXPECT_EQ(kernel.calls[claim - 1], kActive);  // the last look, which said none
  EXPECT_EQ(std::vector<std::string>(kernel.calls.begin() + static_cast<long>(claim),
                                     kernel.calls.begin() + static_cast<long>(claim) + 6),
            (std::vector<std::string>{"ioctl 3 PPEXCL", "ioctl 3 PPCLAIM = ENXIO",
                                      "list /proc/sys/dev/parport/parport0/devices", "close 3",
                                      "open /dev/parport0 = 4", "ioctl 4 PPCLAIM"}));
  EXPECT_TRUE(kernel.CallsWith("wake-up").empty());
  EXPECT_EQ(kernel.alarmAt, 0u);  // nothing left to interrupt the job
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST_F(HeldPortTest, ASignalThatIsNoBreakWaitsOnAndTheNoteComesOnceAfterASecond) {
  struct Case {
    const char* name;
    uint64_t heldFor;
    std::vector<uint64_t> signals;
    size_t notes;
  };
  const Case cases[] = {
      {"a short wait", kSecond / 2, {}, 0},
      {"a stop and continue in a short wait", kSecond / 2, {kSecond / 5}, 0},
      {"signals before and after the note", 5 * kSecond, {kSecond / 3, 2 * kSecond}, 1},
      {"a signal right at the holder's end", 3 * kSecond, {3 * kSecond - 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kernel = EmulatedKernelPorts();
    kernel.portWritten = [this](PortRegister reg, uint8_t value) {
      connector.Write(static_cast<uint8_t>(reg), value);
    };
    kernel.status = [this] { return connector.Read(PrinterPort::kStatusRegister); };
    HoldThePortFor(c.heldFor);
    for (uint64_t at : c.signals) kernel.signalsAt[at] = nullptr;  // SIGCONT, a debugger

    Run read = RunKelvaro({"1", "3", "L", "@out.bin", "0", "4"}, "j\n\n");
    EXPECT_EQ(read.code, 0) << output << read.errors;
    EXPECT_EQ(Count(read.errors, kWaitNote), c.notes) << read.errors;
    EXPECT_EQ(kernel.CallsWith("PPCLAIM").size(), 2u);  // refused exclusive, then shared
    EXPECT_TRUE(kernel.CallsWith("PPCLAIM = EINTR").empty());
    EXPECT_EQ(ReadWholeFile(dir.File("out.bin")).size(), 4u);
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

// A holder that came in between the look and the claim: the claim sleeps in
// the kernel, is woken after a short time, and the wait goes on outside.
TEST_F(HeldPortTest, AClaimThatSleepsInTheKernelIsWokenSoonAndWaitsOutside) {
  HoldThePortFor(2 * kSecond);
  kernel.model.holderClaimsAtLook = 1;  // right after the first look

  Run read = RunKelvaro({"1", "3", "L", "@out.bin", "0", "4"});
  EXPECT_EQ(read.code, 0) << output << read.errors;
  EXPECT_EQ(BesideTheVerdict(read.errors), kWaitNote + kSharedNote);
  EXPECT_EQ(kernel.CallsWith("PPCLAIM"),
            (std::vector<std::string>{"ioctl 3 PPCLAIM = ENXIO", "ioctl 4 PPCLAIM = EINTR",
                                      "ioctl 5 PPCLAIM"}));
  EXPECT_EQ(kernel.CallsWith("wake-up").size(), 1u);
  size_t woken = FirstWith(kernel.calls, "wake-up");
  EXPECT_EQ(std::vector<std::string>(kernel.calls.begin() + static_cast<long>(woken),
                                     kernel.calls.begin() + static_cast<long>(woken) + 5),
            (std::vector<std::string>{"wake-up", "ioctl 4 PPCLAIM = EINTR", "close 4",
                                      "open /dev/parport0 = 5", kActive}));
  EXPECT_EQ(ReadWholeFile(dir.File("out.bin")).size(), 4u);
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST_F(HeldPortTest, ABreakDuringTheWaitEndsWith255AndItsMarkStaysOnTheScreen) {
  struct Case {
    const char* name;
    bool typedOnTheTerminal;  // else a kill: the program writes the mark
  };
  for (const Case& c : {Case{"Ctrl-C typed", true}, Case{"SIGINT sent", false}}) {
    SCOPED_TRACE(c.name);
    kernel = EmulatedKernelPorts();
    HoldThePortFor(10 * kSecond);
    TerminalShowsBreakKey(c.typedOnTheTerminal);  // the terminal is in line mode
    kernel.signalsAt[3 * kSecond] = [&] {
      if (c.typedOnTheTerminal)
        CtrlCOnTheTerminal(screen);
      else
        RaiseBreakForTest();
    };

    Run read = RunKelvaro({"1", "3", "L", "@never.bin", "0", "4"});
    EXPECT_EQ(read.code, kExitBreak);
    EXPECT_EQ(BesideTheVerdict(read.errors), kWaitNote);  // no runtime error report
    ScreenModel seen = Seen(output);
    EXPECT_EQ(seen.Rows(), (std::vector<std::string>{"", "^C"})) << output;
    EXPECT_EQ(Count(output, "^C"), 1u);
    EXPECT_TRUE(kernel.CallsWith("PPW").empty());
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

// A break that comes after the last look for one but before the kernel's
// wait begins does not end that wait: the next wake-up, a short time later,
// does.
TEST_F(HeldPortTest, ABreakJustBeforeTheKernelsWaitBeganIsActedOnAtTheNextWakeUp) {
  HoldThePortFor(10 * kSecond);
  kernel.model.holderAwayAtLooks = true;  // never seen: each look says none
  int waits = 0;
  kernel.claimWaits = [&] {
    if (++waits == 3) RaiseBreakForTest();  // noted, and the wait still begins
  };

  Run read = RunKelvaro({"1", "3", "L", "@never.bin", "0", "4"});
  EXPECT_EQ(read.code, kExitBreak);
  EXPECT_EQ(kernel.CallsWith("wake-up").size(), 3u);  // the third ends the third wait
  EXPECT_LT(kernel.now, kSecond / 2);
  EXPECT_TRUE(kernel.CallsWith("PPW").empty());
  EXPECT_TRUE(kernel.AllLetGo());
}

}  // namespace
