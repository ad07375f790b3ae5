// Whole runs of kelvaro-sim ended by a signal: what the operator sees, the exit
// code, and that no cell or byte handled before the end is lost.
//
// A signal is sent once a progress number shows. The jobs cover almost the whole
// chip and write a progress step per cell, so the run cannot finish before the
// signal comes: the output pipe (or terminal) holds far less than the run writes,
// and the program waits on it until the operator side reads on. Where exactly the
// run ends is left open; the checks hold for any cell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <tuple>

#include "dialogue_lines.h"
#include "injected_fault.h"
#include "records/record_format.h"
#include "records/record_writer.h"
#include "run_in_pty.h"
#include "sim_fixture.h"
#include "sim_run.h"
#include "verdict_lines.h"

namespace {

using ::testing::AnyOf;
using ::testing::Eq;
using ::testing::MatchesRegex;
using ::testing::Matcher;

const std::string kRestored = "end mask B8 vector0F default";

// The number the last progress step wrote at the column, or -1.
int LastShownCell(const std::string& output, int column) {
  std::vector<int> shown = ShownCells(output, column);
  return shown.empty() ? -1 : shown.back();
}

std::string Tail(const std::string& text) {
  return text.substr(text.size() > 300 ? text.size() - 300 : 0);
}

// The last row written is the one the matcher describes, with the given row
// above it, and its line end has been written.
void ExpectLastRows(const std::string& output, const std::string& above,
                    const Matcher<std::string>& last) {
  ScreenModel screen = Seen(output);
  std::vector<std::string> rows = screen.Rows();
  ASSERT_GE(rows.size(), 2u) << Tail(output);
  EXPECT_EQ(rows[rows.size() - 2], above);
  EXPECT_THAT(rows.back(), last);
  EXPECT_EQ(screen.CursorRow(), static_cast<int>(rows.size()) + 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

const Matcher<std::string> kReadEndedByBreak = MatchesRegex("Lese Speicherzelle [0-9]*\\^C[0-9]*");
const Matcher<std::string> kBurnEndedByBreak = MatchesRegex("Brenne Speicherzelle [0-9]*\\^C[0-9]*");

class SignalFaultTest : public SimRunTest {
 protected:
  std::string image = dir.File("image.bin");
  std::string out = dir.File("out.bin");

  // A break ends the run with 255: the ^C mark and a line end are the last
  // thing written, and the only ^C; the exit chain gave the hook back.
  void ExpectBreakEnd(const ProgramRun& run) {
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 255) << Tail(run.output) << run.errors;
    EXPECT_TRUE(run.output.ends_with("^C\r\n")) << Tail(run.output);
    EXPECT_EQ(Count(run.output, "^C"), 1u);
    EXPECT_EQ(BesideTheVerdict(run.errors), "");
    EXPECT_TRUE(LastLine(ReadWholeFile(trace)).ends_with(kRestored)) << LastLine(ReadWholeFile(trace));
  }
};

// Jobs, each ended by SIGINT, SIGTERM and SIGHUP.

class BreakDuringAJobTest : public SignalFaultTest, public ::testing::WithParamInterface<int> {};

TEST_P(BreakDuringAJobTest, ABinaryReadLeavesExactlyTheCellsReadInTheFile) {
  const std::string cells = Pattern(65536, 3);
  WriteWholeFile(chip, cells);
  const int start = 256;
  ProgramRun run = RunWithPipes(Command({"1", "0", "L", out, std::to_string(start), "65280"}),
                                "\n", {{ProgressAt(20, start + 100), "", GetParam()}});
  ExpectBreakEnd(run);
  ExpectLastRows(run.output, kEnterLine, kReadEndedByBreak);
  // The number shown is the cell just read, or the next one, not yet read:
  // the file holds the cells before it, and perhaps that one.
  size_t before = LastShownCell(run.output, 20) - start;
  std::string file = ReadWholeFile(out);
  EXPECT_THAT(file.size(), AnyOf(Eq(before), Eq(before + 1)));
  EXPECT_EQ(file, cells.substr(start, file.size()));
}

TEST_P(BreakDuringAJobTest, ABinaryBurnLeavesExactlyTheCellsBurntOnTheChip) {
  const std::string bytes = Pattern(65000, 4);
  WriteWholeFile(image, bytes);
  const int start = 300;
  ProgramRun run = RunWithPipes(Command({"1", "0", "B", image, std::to_string(start), "1"}),
                                "\n", {{ProgressAt(22, start + 100), "", GetParam()}});
  ExpectBreakEnd(run);
  ExpectLastRows(run.output, kEnterLine, kBurnEndedByBreak);
  size_t before = LastShownCell(run.output, 22) - start;
  auto burnt = [&](size_t count) {
    return Erased(start) + bytes.substr(0, count) + Erased(65536 - start - count);
  };
  std::string cells = ReadWholeFile(chip);
  EXPECT_TRUE(cells == burnt(before) || cells == burnt(before + 1))
      << "cells before the one shown " << before << ", cells burnt "
      << std::mismatch(bytes.begin(), bytes.end(), cells.begin() + start).first - bytes.begin();
}

TEST_P(BreakDuringAJobTest, AHexReadLeavesWholeRecordsOfTheCellsRead) {
  const std::string cells = Pattern(65536, 5);
  WriteWholeFile(chip, cells);
  const int start = 5;  // groups are counted from the start, not aligned
  std::string hex = dir.File("cells.HEX");
  ProgramRun run = RunWithPipes(Command({"1", "0", "L", hex, "5", "65531", "3"}), "\n",
                                {{ProgressAt(20, start + 100), "", GetParam()}});
  ExpectBreakEnd(run);
  ExpectLastRows(run.output, kEnterLine, kReadEndedByBreak);
  std::string file = ReadWholeFile(hex);
  size_t lines = Count(file, "\r\n");
  std::string records;
  for (size_t group = start; group < start + 16 * lines; group += 16) {
    std::vector<uint8_t> data(cells.begin() + group, cells.begin() + group + 16);
    records += FormatRecord(Motorola, static_cast<uint16_t>(group), data) + "\r\n";
  }
  EXPECT_EQ(file, records);  // whole lines only, and no end record
  // Every group read to its end has its line; the group in hand has none.
  size_t before = LastShownCell(run.output, 20) - start;
  EXPECT_THAT(lines, AnyOf(Eq(before / 16), Eq((before + 1) / 16))) << before;
}

// Prompts, each ended by SIGINT, SIGTERM and SIGHUP.

struct Prompt {
  std::string name;
  std::vector<std::string> command;
  std::string input;
  std::string waitFor;
  std::string above;  // the rows the operator sees last
  std::string last;
  size_t burnt;   // cells of the image burnt before the prompt
  bool attached;  // the interface was attached: the hook must be given back
  std::vector<std::string> options = {};
};

const std::string kBurnImage = "\x12\x34\x56\x78\x9a\xbc\xde\xf0";

const Prompt kPrompts[] = {
    {"OverwriteQuestion", {"1", "0", "L", "@out.bin", "0", "16"}, "", "Überschreiben? (j/n) ",
     "", "Datei existiert schon. Überschreiben? (j/n) ^C", 0, false},
    {"EnterWait", {"1", "0", "L", "@out.bin", "0", "16"}, "j\n", kEnterLine,
     kEnterLine, "^C", 0, true},
    {"BurnErrorPrompt", {"1", "0", "B", "@image.bin"}, "\n", "(W)iederholen ?", kEnterLine,
     "Brenne Speicherzelle 3 Fehler. (A)bbrechen, (F)ortsetzen, (W)iederholen ?^C", 3, true,
     {"--weak", "3:2"}},
};

void PrintTo(const Prompt& prompt, std::ostream* out) { *out << prompt.name; }

class BreakAtAPromptTest : public SignalFaultTest,
                           public ::testing::WithParamInterface<std::tuple<int, Prompt>> {};

TEST_P(BreakAtAPromptTest, EndsTheRunThereAndTouchesNothingMore) {
  auto [signal, prompt] = GetParam();
  const std::string old = Pattern(16, 7);
  WriteWholeFile(out, old);
  WriteWholeFile(image, kBurnImage);
  ProgramRun run = RunWithPipes(Command(prompt.command, prompt.options), prompt.input, {{prompt.waitFor, "", signal}});
  ExpectBreakEnd(run);
  ExpectLastRows(run.output, prompt.above, Eq(prompt.last));
  EXPECT_EQ(ReadWholeFile(out), old);
  EXPECT_EQ(ReadWholeFile(chip), kBurnImage.substr(0, prompt.burnt) + Erased(65536 - prompt.burnt));
  if (!prompt.attached) {
    EXPECT_EQ(Count(ReadWholeFile(trace), "\n"), 1u) << "no port was touched";
  }
}

TEST_F(SignalFaultTest, SigkillDuringABurnLeavesAPrefixOfTheImageOnTheChip) {
  const std::string bytes = Pattern(65000, 9);
  WriteWholeFile(image, bytes);
  const size_t start = 300;
  ProgramRun run = RunWithPipes(Command({"1", "0", "B", image, "300", "1"}), "\n",
                                {{ProgressAt(22, 400), "", SIGKILL}});
  EXPECT_EQ(run.exitCode, 128 + SIGKILL);
  std::string cells = ReadWholeFile(chip);
  ASSERT_EQ(cells.size(), 65536u);
  size_t burnt = 0;
  while (burnt < bytes.size() && cells[start + burnt] == bytes[burnt]) ++burnt;
  EXPECT_GE(burnt, 100u) << "the cells before the one shown at the kill";
  EXPECT_EQ(cells, Erased(start) + bytes.substr(0, burnt) + Erased(65536 - start - burnt));
}

// A reader that stops taking the output (a pager held, a pipe nobody reads)
// must not keep a break from ending the run: the output not taken is given up.
TEST_F(SignalFaultTest, ABreakEndsTheRunWhileNobodyReadsItsOutput) {
  const std::string cells = Pattern(65536, 5);
  WriteWholeFile(chip, cells);
  WriteWholeFile(dir.File("enter"), "\n");
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  std::vector<std::string> words = Command({"1", "0", "L", out, "0", "65536"});
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int input = open(dir.File("enter").c_str(), O_RDONLY);
    dup2(input, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    close(output[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(output[1]);
  // Wait until the pipe is full: from then on every write of the run waits.
  // The console's writes are gathered, a few hundred bytes each, and a page
  // of the pipe takes as many whole ones as fit: a full pipe holds more than
  // half its capacity.
  int capacity = fcntl(output[0], F_GETPIPE_SZ);
  int full = capacity / 2;
  int held = 0;
  for (int polls = 0; held < full && polls < 20000; ++polls) {
    ioctl(output[0], FIONREAD, &held);
    usleep(1000);
  }
  ASSERT_GE(held, full) << "the run never filled its output";
  kill(child, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  for (int polls = 0; ended == 0 && polls < 30000; ++polls) {
    ended = waitpid(child, &status, WNOHANG);
    if (ended == 0) usleep(1000);
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  close(output[0]);
  ASSERT_NE(ended, 0) << "the run hung on its output";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_TRUE(LastLine(ReadWholeFile(trace)).ends_with(kRestored));
  std::string file = ReadWholeFile(out);
  EXPECT_LT(file.size(), cells.size());
  EXPECT_EQ(file, cells.substr(0, file.size()));
}

// "Sigint", "Sigquit", ...
std::string SignalName(int signal) {
  std::string name = sigabbrev_np(signal);
  std::transform(name.begin(), name.end(), name.begin(), ::tolower);
  return "Sig" + name;
}

INSTANTIATE_TEST_SUITE_P(Signals, BreakDuringAJobTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return SignalName(info.param); });

INSTANTIATE_TEST_SUITE_P(Signals, BreakAtAPromptTest,
                         ::testing::Combine(::testing::Values(SIGINT, SIGTERM, SIGHUP),
                                            ::testing::ValuesIn(kPrompts)),
                         [](const auto& info) {
                           return SignalName(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

// Every other signal that ends a process and that a user or the system sends
// is a break as well, not a kill that leaves the terminal in the run's modes.
INSTANTIATE_TEST_SUITE_P(EndingSignals, BreakAtAPromptTest,
                         ::testing::Combine(::testing::Values(SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                                              SIGVTALRM, SIGPROF, SIGXCPU),
                                            ::testing::Values(kPrompts[1])),
                         [](const auto& info) {
                           return SignalName(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

// A burn of a .HEX file that holds no record reads on past its lines; a break
// ends it all the same: inside one endless line, and between endless short
// lines of junk.
TEST_F(SignalFaultTest, ABreakEndsAHexBurnReadingLinesThatAreNoRecords) {
  std::string endlessLine = dir.File("zero.HEX");
  ASSERT_EQ(symlink("/dev/zero", endlessLine.c_str()), 0);
  // FIFOs: one fed with junk lines, one whose writer is there and idle (the
  // read waits), one without a writer (the open waits).
  std::vector<pid_t> writers;
  auto fifo = [&](const std::string& name, const char* writer) {
    std::string path = dir.File(name);
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    if (writer == nullptr) return path;
    pid_t pid = fork();
    if (pid == 0) {
      execl("/bin/sh", "sh", "-c", writer, path.c_str(), nullptr);
      _exit(127);
    }
    writers.push_back(pid);
    return path;
  };
  std::string junkLines = fifo("junk.HEX", "exec yes junk >\"$0\" 2>/dev/null");
  std::string idleWriter = fifo("idle.HEX", "exec sleep 60 >\"$0\"");
  std::string noWriter = fifo("nowriter.HEX", nullptr);
  for (const std::string& file : {endlessLine, junkLines, idleWriter, noWriter}) {
    SCOPED_TRACE(file);
    // The job's first row waits in the console's buffer while the file is
    // read: the break comes once the burn has had time to be reading.
    auto reading = [] { usleep(300 * 1000); };
    ProgramRun run = RunWithPipes(Command({"1", "0", "B", file}), "\n",
                                  {{kEnterLine, "", SIGINT, reading}}, "", 20000);
    ExpectBreakEnd(run);
    ExpectLastRows(run.output, kEnterLine, Eq("Brenne Speicherzelle ^C"));
  }
  for (pid_t writer : writers) {
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
  }
}

// A handler that cannot be installed leaves the run open to a kill with the
// terminal in its modes: the run ends at its start, before any port access.
TEST_F(SignalFaultTest, ABreakHandlerThatCannotBeInstalledEndsTheRunAtItsStart) {
  SKIP_WITHOUT_STRACE();
  std::vector<std::string> read = Command({"1", "0", "L", out, "0", "16"});
  // The call with which the run installs its Ctrl-C handler, the last one: a
  // sanitizer installs its own first, and so does the workbench before it
  // makes its files.
  std::string log = dir.File("sigaction.log");
  RunWithPipes(Logging("rt_sigaction", log, read), "\n");
  std::remove(out.c_str());
  std::vector<std::string> calls = LoggedCalls("rt_sigaction", log);
  auto breakHandler = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
    return call.starts_with("rt_sigaction(SIGINT,");
  });
  ASSERT_NE(breakHandler, calls.rend());
  int when = static_cast<int>(calls.rend() - breakHandler);
  ProgramRun run = RunWithPipes(WithFault({"rt_sigaction", EINVAL, when}, read), "\n");
  EXPECT_EQ(run.exitCode, EINVAL) << run.output << run.errors;
  EXPECT_EQ(run.errors, std::string("kelvaro: handler of signal 2: ") + std::strerror(EINVAL) + "\n");
  EXPECT_THAT(LastLine(run.output), MatchesRegex("Runtime error 022 at .*\\.\r"));
  EXPECT_EQ(Count(ReadWholeFile(trace), "\n"), 1u) << "no port was touched";
  EXPECT_NE(access(out.c_str(), F_OK), 0);
}

// On a terminal: the same ends, and the terminal's modes come back exactly.

struct TerminalEnd {
  std::string name;
  std::vector<std::string> command;
  std::vector<OperatorStep> steps;
  int code;
  std::string above;  // below the Enter line the terminal's echo of Enter
  Matcher<std::string> last;
  std::vector<std::string> options = {};
};

const TerminalEnd kTerminalEnds[] = {
    {"CtrlCAtTheOverwriteQuestion",
     {"1", "0", "L", "@out.bin", "0", "16"},
     {{"(j/n) ", "\x03"}},
     255, "", Eq("Datei existiert schon. Überschreiben? (j/n) ^C")},
    {"SigtermAtTheEnterWait",
     {"1", "0", "L", "@new.bin", "0", "16"},
     {{"Enter.", "", SIGTERM}},
     255, kEnterLine, Eq("^C")},
    {"CtrlCAtTheBurnErrorPrompt",
     {"1", "0", "B", "@image.bin"},
     {{"Enter.", "\r"}, {"(W)iederholen ?", "\x03"}},
     255, "", Eq("Brenne Speicherzelle 3 Fehler. (A)bbrechen, (F)ortsetzen, (W)iederholen ?^C"),
     {"--weak", "3:2"}},
    {"CtrlCDuringARead",
     {"1", "0", "L", "@new.bin", "0", "65536"},
     {{"Enter.", "\r"}, {ProgressAt(20, 100), "\x03"}},
     255, "", kReadEndedByBreak},
    {"SighupDuringABurn",
     {"1", "0", "B", "@image.bin"},
     {{"Enter.", "\r"}, {ProgressAt(22, 100), "", SIGHUP}},
     255, "", kBurnEndedByBreak},
    // The terminal's own quit key is off; kill still sends it.
    {"SigquitDuringABurn",
     {"1", "0", "B", "@image.bin"},
     {{"Enter.", "\r"}, {ProgressAt(22, 100), "", SIGQUIT}},
     255, "", kBurnEndedByBreak},
    {"EscDuringARead",
     {"1", "0", "L", "@new.bin", "0", "65536"},
     {{"Enter.", "\r"}, {ProgressAt(20, 100), "\x1b"}},
     0, "", MatchesRegex("Lese Speicherzelle [0-9]+, abgebrochen")},
};

void PrintTo(const TerminalEnd& end, std::ostream* out) { *out << end.name; }

class TerminalEndTest : public SignalFaultTest, public ::testing::WithParamInterface<TerminalEnd> {};

TEST_P(TerminalEndTest, LeavesTheTerminalInItsModes) {
  const TerminalEnd& end = GetParam();
  WriteWholeFile(out, "old");
  std::string bytes = Pattern(65000, 11);
  bytes.replace(0, kBurnImage.size(), kBurnImage);  // cell 3 must need programming
  WriteWholeFile(image, bytes);
  TerminalRun run = RunInPty(Command(end.command, end.options), end.steps);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, end.code) << Tail(run.output);
  EXPECT_EQ(ModeDifferences(run.before, run.after), "");
  // A terminal shows nothing for the ETX byte that it echoes of a Ctrl-C.
  std::string shown = run.output;
  std::erase(shown, '\x03');
  ExpectLastRows(BeforeTheVerdict(shown), end.above, end.last);
  // One mark: the terminal echoes it for its own key at a line prompt, the
  // program writes it otherwise.
  EXPECT_EQ(Count(run.output, "^C"), end.code == 255 ? 1u : 0u) << Tail(run.output);
  EXPECT_EQ(ReadWholeFile(out), "old");
}

INSTANTIATE_TEST_SUITE_P(Ends, TerminalEndTest, ::testing::ValuesIn(kTerminalEnds),
                         [](const auto& info) { return info.param.name; });

// A crash gives the terminal its modes back and still ends the process by its
// signal, so that the crash stays visible (no core file is left here).
TEST_F(SignalFaultTest, ACrashSignalRestoresTheTerminalAndEndsTheRunByTheSignal) {
  WriteWholeFile(image, Pattern(65000, 11));
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SCOPED_TRACE(SignalName(signal));
    std::vector<std::string> command = Command({"1", "0", "B", "@image.bin"});
    // No core file, and a sanitizer build's own crash reports off: the signal
    // goes on to the default, as in a plain build.
    command.insert(command.begin(),
                   {"/bin/sh", "-c",
                    "ulimit -c 0; ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0 "
                    "exec \"$@\"",
                    "sh"});
    TerminalRun run = RunInPty(command, {{"Enter.", "\r"}, {ProgressAt(22, 100), "", signal}});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 128 + signal) << Tail(run.output);
    EXPECT_EQ(ModeDifferences(run.before, run.after), "");
  }
}

// The last change of the terminal's modes fails (an I/O error on its ioctl):
// the run ends with the error's number and says so, and the modes are tried
// once more on the way out.
TEST_F(SignalFaultTest, ATerminalThatCannotBeRestoredEndsTheRunWithTheError) {
  SKIP_WITHOUT_STRACE();
  std::string log = dir.File("ioctl.log");
  std::vector<std::string> read = Command({"1", "0", "L", "@new.bin", "0", "16"});
  std::vector<OperatorStep> enter = {{"Enter.", "\r"}};
  TerminalRun plain = RunInPty(Logging("ioctl", log, read), enter);
  ASSERT_EQ(plain.exitCode, 0) << Tail(plain.output);
  std::vector<std::string> calls = LoggedCalls("ioctl", log);
  // The last mode change, the restore: glibc may read the modes back after it.
  auto restore = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
    return call.find("TCSETS") != std::string::npos;
  });
  ASSERT_NE(restore, calls.rend());
  int when = static_cast<int>(calls.rend() - restore);
  std::remove(dir.File("new.bin").c_str());
  TerminalRun run = RunInPty(WithFault({"ioctl", EIO, when}, read), enter);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, EIO) << Tail(run.output);
  EXPECT_NE(run.output.find(std::string("kelvaro: terminal modes not restored: ") + std::strerror(EIO)),
            std::string::npos)
      << Tail(run.output);
  EXPECT_NE(run.output.find("Runtime error 005 at "), std::string::npos) << Tail(run.output);
  // The cells were all read; the verdict says that the run failed after them.
  EXPECT_NE(run.output.find("kelvaro: read done, then the run failed: 16 cells (0000h to 000Fh) into " +
                            dir.File("new.bin") + " (binary image); every cell read FFh, and the card in slot 0 "
                            "answers: the chip reads erased; the failure: terminal modes not "
                            "restored: " + std::strerror(EIO) + "; exit code 5"),
            std::string::npos)
      << Tail(run.output);
  EXPECT_EQ(ModeDifferences(run.before, run.after), "");
}

}  // namespace
