#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "platform/break_signal.h"
#include "platform/program_end.h"
#include "ppdev_program_fixture.h"
#include "support/screen_model.h"
#include "support/verdict_lines.h"

namespace {

constexpr uint64_t kSecond = 1000000000;
const std::string kWaitNote =
    "kelvaro: another program holds /dev/parport0; kelvaro waits until it lets go "
    "(Ctrl-C ends the wait)\n";

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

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
    kernel.otherDriverOnPort = true;
    kernel.portHeldUntil = nanoseconds;
  }
  void TearDown() override { TerminalShowsBreakKey(false); }
};

TEST_F(HeldPortTest, TheScreenIsOutWhileTheClaimWaitsAndAfterASecondStderrSaysWhy) {
  eprom.Pulse(0, 0x5A, 100000);  // burnt earlier
  HoldThePortFor(5 * kSecond);
  std::string seenWhileWaiting;
  kernel.claimWaits = [&] {
    if (seenWhileWaiting.empty()) seenWhileWaiting = screen.output;
  };

  Run read = RunKelvaro({"1", "3", "L", "@one.bin", "0", "1"});
  EXPECT_EQ(read.code, 0) << output << read.errors;
  EXPECT_EQ(BesideTheVerdict(read.errors), kWaitNote);
  EXPECT_EQ(seenWhileWaiting, "\x1b[2J\x1b[H\r\n");  // the cleared screen, not in a buffer
  EXPECT_EQ(ReadWholeFile(dir.File("one.bin")), "\x5A");
  // Exclusive access is refused while lp is there; the shared claim waits,
  // the alarm wakes it to tell and then every second, and each time a new
  // device claims again.
  EXPECT_EQ(FirstCalls(15), (std::vector<std::string>{
                                "read /proc/sys/dev/parport/parport0/base-addr",
                                "read /proc/sys/dev/parport/parport1/base-addr",
                                "read /proc/sys/dev/parport/parport2/base-addr",
                                "open /dev/parport0 = 3",
                                "ioctl 3 PPEXCL",
                                "ioctl 3 PPCLAIM = ENXIO",
                                "close 3",
                                "open /dev/parport0 = 4",
                                "wake-up",
                                "ioctl 4 PPCLAIM = EINTR",
                                "close 4",
                                "open /dev/parport0 = 5",
                                "wake-up",
                                "ioctl 5 PPCLAIM = EINTR",
                                "close 5",
                            }));
  EXPECT_EQ(kernel.CallsWith("wake-up").size(), 4u);  // at 1 to 4 s; the holder lets go at 5 s
  EXPECT_EQ(kernel.CallsWith("PPCLAIM = EINTR").size(), 4u);
  EXPECT_EQ(kernel.alarmAt, 0u);  // nothing left to interrupt the job
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST_F(HeldPortTest, ASignalThatIsNoBreakClaimsAgainAndTheNoteComesOnceAfterASecond) {
  struct Case {
    const char* name;
    uint64_t heldFor;
    std::vector<uint64_t> signals;
    size_t notes;
    size_t interrupted;  // claims that came back with EINTR: each second, each signal
  };
  const Case cases[] = {
      {"a short wait", kSecond / 2, {}, 0, 0},
      {"a stop and continue in a short wait", kSecond / 2, {kSecond / 5}, 0, 1},
      {"signals before and after the note", 5 * kSecond, {kSecond / 3, 2 * kSecond}, 1, 6},
      {"a signal right at the holder's end", 3 * kSecond, {3 * kSecond - 1}, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kernel = FakeKernel();
    kernel.portWritten = [this](PortRegister reg, uint8_t value) {
      connector.Write(static_cast<uint8_t>(reg), value);
    };
    kernel.status = [this] { return connector.Read(PrinterPort::kStatusRegister); };
    HoldThePortFor(c.heldFor);
    for (uint64_t at : c.signals) kernel.signalsAt[at] = nullptr;  // SIGCONT, a debugger

    Run read = RunKelvaro({"1", "3", "L", "@out.bin", "0", "4"}, "j\n\n");
    EXPECT_EQ(read.code, 0) << output << read.errors;
    EXPECT_EQ(Count(read.errors, kWaitNote), c.notes) << read.errors;
    EXPECT_EQ(kernel.CallsWith("PPCLAIM = EINTR").size(), c.interrupted);
    EXPECT_EQ(ReadWholeFile(dir.File("out.bin")).size(), 4u);
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

TEST_F(HeldPortTest, ABreakDuringTheWaitEndsWith255AndItsMarkStaysOnTheScreen) {
  struct Case {
    const char* name;
    bool typedOnTheTerminal;  // else a kill: the program writes the mark
  };
  for (const Case& c : {Case{"Ctrl-C typed", true}, Case{"SIGINT sent", false}}) {
    SCOPED_TRACE(c.name);
    kernel = FakeKernel();
    HoldThePortFor(10 * kSecond);
    TerminalShowsBreakKey(c.typedOnTheTerminal);  // the terminal is in line mode
    kernel.signalsAt[3 * kSecond] = [&] {
      if (c.typedOnTheTerminal)
        CtrlCOnTheTerminal(screen);
      else
        RaiseBreakForTest();
    };

    Run read = RunKelvaro({"1", "3", "L", "@never.bin", "0", "4"});
    EXPECT_EQ(read.code, kBreakCode);
    EXPECT_EQ(BesideTheVerdict(read.errors), kWaitNote);  // no runtime error report
    ScreenModel seen;
    seen.Feed(output);
    EXPECT_EQ(seen.Rows(), (std::vector<std::string>{"", "^C"})) << output;
    EXPECT_EQ(Count(output, "^C"), 1u);
    EXPECT_TRUE(kernel.CallsWith("PPW").empty());
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

// A break that comes after the last look for one but before the kernel's
// wait begins does not end that wait: the next wake-up a second later does.
TEST_F(HeldPortTest, ABreakJustBeforeTheWaitBeganIsActedOnAtTheNextWakeUp) {
  HoldThePortFor(10 * kSecond);
  int waits = 0;
  kernel.claimWaits = [&] {
    if (++waits == 3) RaiseBreakForTest();  // noted, and the wait still begins
  };

  Run read = RunKelvaro({"1", "3", "L", "@never.bin", "0", "4"});
  EXPECT_EQ(read.code, kBreakCode);
  EXPECT_EQ(kernel.CallsWith("wake-up").size(), 3u);  // the third ends the third wait
  EXPECT_TRUE(kernel.CallsWith("PPW").empty());
  EXPECT_TRUE(kernel.AllLetGo());
}

}  // namespace
