// Every signal that ends a process ends a run in order: the kernel says which
// signals those are, the program's lists hold each of them, the README names
// the same, and each one sent during a burn on a terminal ends it with its
// code, the terminal's modes back and the programming pulse finished.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/run/ending_signals.h"
#include "run_in_pty.h"
#include "sim_fixture.h"
#include "sim_run.h"

namespace {

std::string NameOf(int signal) {
  if (signal >= SIGRTMIN && signal <= SIGRTMAX)
    return signal == SIGRTMIN ? "SIGRTMIN" : "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
  if (signal == SIGIO) return "SIGIO";  // the C library calls it POLL
  return std::string("SIG") + sigabbrev_np(signal);
}

// Whether the signal's default action ends a process, as the kernel has it:
// a child takes it with the default action and is ended by it, or not.
bool EndsAProcess(int signal) {
  pid_t child = fork();
  if (child == 0) {
    rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    ::signal(signal, SIG_DFL);
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_UNBLOCK, &all, nullptr);
    raise(signal);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {  // a stop signal: it stops, it does not end
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

std::vector<int> AllEndingSignals() {
  std::vector<int> signals = BreakSignals();
  signals.insert(signals.end(), kCrashSignals.begin(), kCrashSignals.end());
  return signals;
}

TEST(EndingSignalsTest, EverySignalThatEndsAProcessIsABreakOrACrash) {
  std::set<int> expected;
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    bool glibcs = signal > 31 && signal < SIGRTMIN;  // the C library's own real-time signals
    bool ignoredOnPurpose = signal == SIGPIPE || signal == SIGXFSZ;  // I/O errors instead
    if (signal == SIGKILL || glibcs || ignoredOnPurpose) continue;
    if (EndsAProcess(signal)) expected.insert(signal);
  }
  std::vector<int> listed = AllEndingSignals();
  std::set<int> handled(listed.begin(), listed.end());
  EXPECT_EQ(handled.size(), listed.size()) << "a signal in both lists, or twice in one";
  std::vector<std::string> missing, extra;
  for (int signal : expected)
    if (!handled.count(signal)) missing.push_back(NameOf(signal));
  for (int signal : handled)
    if (!expected.count(signal)) extra.push_back(NameOf(signal));
  EXPECT_THAT(missing, ::testing::IsEmpty());
  EXPECT_THAT(extra, ::testing::IsEmpty());
}

// The README's exit-code table names the code's lists, neither more nor less.
TEST(EndingSignalsTest, TheReadmeNamesTheSignalsOfTheLists) {
  std::ifstream readme(KELVARO_SOURCE_DIR "/README.md");
  std::string breakRow, crashRow;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("| 255 |")) breakRow = line;
    if (line.starts_with("| 128 + n |")) crashRow = line;
  }
  breakRow = std::regex_replace(breakRow, std::regex("SIGRTMIN to SIGRTMAX"),
                                [] {
                                  std::string all;
                                  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
                                    all += NameOf(signal) + ", ";
                                  return all;
                                }());
  auto named = [](const std::string& row) {
    std::set<std::string> names;
    std::regex name("SIG[A-Z0-9+]+");
    for (std::sregex_iterator it(row.begin(), row.end(), name), end; it != end; ++it)
      names.insert(it->str());
    return names;
  };
  std::set<std::string> breaks, crashes;
  for (int signal : BreakSignals()) breaks.insert(NameOf(signal));
  for (int signal : kCrashSignals) crashes.insert(NameOf(signal));
  EXPECT_EQ(named(breakRow), breaks) << breakRow;
  EXPECT_EQ(named(crashRow), crashes) << crashRow;
}

// The pulse wire's level at the end of the dump, and whether the dump ends
// where the run ended (a process killed outright leaves it cut).
struct PulseAtTheEnd {
  bool ended = false;
  bool high = true;
  size_t pulses = 0;
};

PulseAtTheEnd ReadPulse(const std::string& vcd) {
  std::istringstream lines(vcd);
  PulseAtTheEnd pulse;
  std::string code;
  for (std::string line; std::getline(lines, line);) {
    std::smatch var;
    if (std::regex_match(line, var, std::regex("\\$var wire 1 (.) pulse \\$end"))) code = var[1];
    if (!code.empty() && line == "1" + code) ++pulse.pulses;
    if (!code.empty() && (line == "0" + code || line == "1" + code)) pulse.high = line[0] == '1';
    pulse.ended = line.starts_with("#");  // the end writes the last time stamp
  }
  return pulse;
}

class SignalDuringABurnTest : public SimRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalDuringABurnTest, EndsTheRunInOrder) {
  const int signal = GetParam();
  const bool crash = std::find(kCrashSignals.begin(), kCrashSignals.end(), signal) != kCrashSignals.end();
  tracing = false;
  const std::string image = Pattern(2000, 13);
  WriteWholeFile(dir.File("image.bin"), image);
  const std::string vcd = dir.File("pins.vcd");
  // Real time, 1 ms a pulse: the signal comes while the program waits in one.
  std::vector<std::string> command =
      Command({"1", "0", "B", "@image.bin", "0", "1"}, {"--real-time", "--vcd", vcd});
  // No core file, and a sanitizer's own crash reports off.
  command.insert(command.begin(),
                 {"/bin/sh", "-c",
                  "ulimit -c 0; ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:"
                  "handle_sigill=0:handle_abort=0:handle_sigtrap=0 exec \"$@\"",
                  "sh"});
  TerminalRun run = RunInPty(command, {{"Enter.", "\r"}, {ProgressAt(22, 20), "", signal}});
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, crash ? 128 + signal : 255) << run.output.substr(run.output.size() - 200);
  EXPECT_EQ(ModeDifferences(run.before, run.after), "");
  if (crash) return;  // the process ends by the signal at once: the dump stays cut
  EXPECT_NE(run.output.find("^C"), std::string::npos) << run.output.substr(run.output.size() - 200);
  PulseAtTheEnd pulse = ReadPulse(ReadWholeFile(vcd));
  EXPECT_TRUE(pulse.ended);
  EXPECT_FALSE(pulse.high) << "a programming pulse was left on";
  EXPECT_GE(pulse.pulses, 20u);
  // Every pulse given was whole: the chip holds a prefix of the image.
  std::string cells = ReadWholeFile(chip);
  size_t burnt = std::mismatch(image.begin(), image.end(), cells.begin()).first - image.begin();
  EXPECT_EQ(cells, image.substr(0, burnt) + Erased(65536 - burnt));
  EXPECT_GE(burnt, 20u);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringABurnTest, ::testing::ValuesIn(AllEndingSignals()),
                         [](const auto& info) {
                           std::string name = NameOf(info.param);
                           std::replace(name.begin(), name.end(), '+', '_');
                           return name;
                         });

}  // namespace
