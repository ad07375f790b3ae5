// The run's end after its job: the verdict is worded from the end that
// stands, so that its first words and the exit code never disagree.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "fake_devices.h"
#include "front/program.h"
#include "platform/run/program_end.h"
#include "run_program.h"
#include "text_lines.h"
#include "verdict_lines.h"
#include "workbench/workbench.h"

namespace {

// A chip whose every cell holds after one pulse of 1 ms, as the runs here burn.
WorkbenchOptions EveryCellInOnePulse() {
  WorkbenchOptions options;
  options.cellTimeMicroseconds = 1000;
  return options;
}

// The workbench's box, card and EPROM, with a step of its own at the end.
class EndingPorts : public Workbench {
 public:
  EndingPorts() : Workbench(EveryCellInOnePulse()) {}
  void Release() override {
    Workbench::Release();
    if (atRelease) atRelease();
  }
  std::function<void()> atRelease;
};

// Fails the write of the job's last output.
class LateFailingScreen : public FakeScreen {
 public:
  int Write(std::string_view bytes) override {
    if (failLate != 0 && bytes.find(", fertig.") != std::string_view::npos) return failLate;
    return FakeScreen::Write(bytes);
  }
  int failLate = 0;
};

class FailingRestore : public FakeKeyboard {
 public:
  using FakeKeyboard::FakeKeyboard;
  int Restore() override { return failWith; }
  int failWith = 0;
};

struct AfterTheJob {
  const char* name;
  std::function<void(LateFailingScreen&, FailingRestore&, EndingPorts&)> fault;
  int code;
  std::string failure;  // the verdict's tail, "" for a run without failure
};

std::string Reason(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

const AfterTheJob kEnds[] = {
    {"NoFailure", [](auto&, auto&, auto&) {}, 0, ""},
    {"TerminalModesNotRestored", [](auto&, FailingRestore& keys, auto&) { keys.failWith = EIO; }, EIO,
     Reason("terminal modes not restored", EIO)},
    {"ConsolesLastOutput", [](LateFailingScreen& screen, auto&, auto&) { screen.failLate = ENOSPC; },
     ENOSPC, Reason("console output", ENOSPC)},
    {"PortsReleaseFails",
     [](auto&, auto&, EndingPorts& ports) { ports.atRelease = [] { IoError(EIO, "chip: close"); }; },
     EIO, Reason("chip: close", EIO)},
    {"BreakAfterTheLastCell",
     [](auto&, auto&, EndingPorts& ports) { ports.atRelease = [] { BreakEnd(false); }; }, 255,
     "a break (Ctrl-C or a signal)"},
};

class AfterTheJobTest : public ::testing::TestWithParam<AfterTheJob> {
 protected:
  // The run's exit code and stderr.
  std::pair<int, std::string> Run(const std::vector<std::string>& arguments) {
    LateFailingScreen screen;
    FailingRestore keyboard("\n");
    EndingPorts ports;
    GetParam().fault(screen, keyboard, ports);
    FakeStderr errors;
    Machine machine{screen, keyboard, ports.SimulatedClock(), ports, errors};
    int code = RunProgram(machine, dir.Named(arguments));
    return {code, errors.output};
  }
  // The verdict's outcome line: the last on stderr but for the checksum lines.
  static std::string Verdict(const std::string& errors) {
    std::string last;
    for (const std::string& line : Lines(errors))
      if (!IsChecksumLine(line)) last = line;
    return last;
  }
  TempDir dir;
};

TEST_P(AfterTheJobTest, TheVerdictSaysTheRunFailedWhereTheExitCodeDoes) {
  const AfterTheJob& c = GetParam();
  // The workbench's chip is erased: the card is asked, and answers.
  const std::string kErased = "; every cell read FFh, and the card in slot 0 answers: the chip reads erased";
  std::string tail = c.failure.empty() ? ""
                                       : "; the failure: " + c.failure + "; exit code " + std::to_string(c.code);
  auto [readCode, read] = Run({"1", "0", "L", "@a.bin", "$10", "16"});
  EXPECT_EQ(readCode, c.code);
  EXPECT_EQ(Verdict(read), "kelvaro: read " + std::string(c.failure.empty() ? "complete" : "done, then the run failed") +
                               ": 16 cells (0010h to 001Fh) into " + dir.File("a.bin") + " (binary image)" + kErased +
                               tail)
      << read;

  auto [checkCode, check] = Run({"1", "0", "P", "$10", "16"});
  EXPECT_EQ(checkCode, c.code);
  EXPECT_EQ(Verdict(check), "kelvaro: blank check " +
                                std::string(c.failure.empty() ? "complete" : "done, then the run failed") +
                                ": all 16 cells erased" + kErased + tail)
      << check;

  WriteWholeFile(dir.File("image.bin"), "\x12\x34");
  auto [burnCode, burn] = Run({"1", "0", "B", "@image.bin", "0", "1"});
  EXPECT_EQ(burnCode, c.code);
  EXPECT_EQ(Verdict(burn), "kelvaro: burn " + std::string(c.failure.empty() ? "complete" : "done, then the run failed") +
                               ": 2 cells burnt and verified" + tail)
      << burn;
}

INSTANTIATE_TEST_SUITE_P(Ends, AfterTheJobTest, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
