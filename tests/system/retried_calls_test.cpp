// Whole runs in which one system call fails with an error that only asks the
// program to call again (EINTR) or to wait (EAGAIN): the run goes on as if
// the call had worked at once. And a terminal whose query fails: not taken
// for a pipe, but a runtime error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "injected_fault.h"
#include "run_in_pty.h"
#include "sim_fixture.h"
#include "sim_run.h"
#include "verdict_lines.h"

namespace {

// Which call of a log the fault is to hit, counted as strace counts them: the
// first (or the last) that holds the marker; 0 when none does.
int CallWith(const std::string& syscall, const std::string& log, const std::string& marker,
             bool last = false) {
  std::vector<std::string> calls = LoggedCalls(syscall, log);
  int found = 0;
  for (size_t n = 0; n < calls.size() && (last || found == 0); ++n)
    if (calls[n].find(marker) != std::string::npos) found = static_cast<int>(n) + 1;
  return found;
}

const std::string kEightCells = Pattern(8);

class RetriedCallTest : public SimRunTest {
 protected:
  std::string image = dir.File("image.bin");
  std::string out = dir.File("out.bin");
  std::string vcd = dir.File("pins.vcd");

  // An erased chip and the image; no file that a run makes.
  void Fresh() {
    WriteWholeFile(chip, Erased(65536));
    WriteWholeFile(image, kEightCells);
    for (const std::string& made : {out, trace, vcd}) std::remove(made.c_str());
  }

  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : {chip, out, trace, vcd})
      files[name] = access(name.c_str(), F_OK) == 0 ? ReadWholeFile(name) : "(none)";
    return files;
  }

  // The files that differ from those, by name.
  std::string FilesOtherThan(const std::map<std::string, std::string>& before) const {
    std::string names;
    for (const auto& [name, bytes] : Files())
      if (before.at(name) != bytes) names += " " + name;
    return names;
  }
};

struct RetriedCase {
  std::string name;
  std::vector<std::string> arguments;  // the program's; "@x" is the file x
  std::vector<std::string> options;    // kelvaro-sim's
  std::string syscall;
  std::string path;    // only the calls on it count ("@x" as above); "" all
  std::string marker;  // the call to fail is the first that holds it
  bool last = false;   // or the last
  bool real = false;   // kelvaro itself, on this machine's ports
  int code = 0;        // how the run ends without the fault
};

void PrintTo(const RetriedCase& c, std::ostream* out) { *out << c.name; }

class RetriedWriteOrOpenTest : public RetriedCallTest, public ::testing::WithParamInterface<RetriedCase> {};

TEST_P(RetriedWriteOrOpenTest, GoesOnAsIfTheCallHadWorkedAtOnce) {
  SKIP_WITHOUT_STRACE();
  const RetriedCase& c = GetParam();
  std::vector<std::string> command = Command(c.arguments, c.options);
  if (c.real) {
    command = dir.Named(c.arguments);
    command.insert(command.begin(), KELVARO_REAL);
  }
  const std::string path = c.path.empty() ? "" : dir.Named({c.path})[0];
  const std::string log = dir.File("calls.log");
  Fresh();
  ProgramRun clean = RunWithPipes(Logging(c.syscall, log, command, path), "\n");
  ASSERT_EQ(clean.exitCode, c.code) << clean.errors;
  int when = CallWith(c.syscall, log, c.marker, c.last);
  ASSERT_NE(when, 0) << "no " << c.syscall << " call with " << c.marker;
  const std::map<std::string, std::string> files = Files();
  for (int error : {EINTR, EAGAIN}) {
    SCOPED_TRACE(std::strerror(error));
    Fresh();
    ProgramRun run = RunWithPipes(WithFault({c.syscall, error, when, path}, command), "\n");
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, clean.exitCode) << run.errors;
    EXPECT_EQ(run.errors, clean.errors);
    EXPECT_EQ(run.output, clean.output);
    EXPECT_EQ(FilesOtherThan(files), "");
  }
}

const std::vector<std::string> kSixteenRead = {"1", "0", "L", "@out.bin", "0", "16"};
const std::vector<std::string> kImageBurn = {"1", "0", "B", "@image.bin"};

INSTANTIATE_TEST_SUITE_P(
    Writes, RetriedWriteOrOpenTest,
    ::testing::Values(RetriedCase{"Console", kSixteenRead, {}, "write", "", "write(1, "},
                      RetriedCase{"VerdictOnStderr", kSixteenRead, {}, "write", "", "write(2, \"kelvaro: read complete"},
                      RetriedCase{"JobFile", kSixteenRead, {}, "write", "@out.bin", ""},
                      RetriedCase{"ChipCell", kImageBurn, {}, "pwrite64", "@chip.bin", ""},
                      RetriedCase{"Trace", kSixteenRead, {}, "write", "@trace.txt", ""},
                      RetriedCase{"PinDump", kSixteenRead, {"--vcd", "@pins.vcd"}, "write", "@pins.vcd", ""}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Opens, RetriedWriteOrOpenTest,
    ::testing::Values(
        // The existence test holds the name's last part.
        RetriedCase{"LookAtTheJobFile", kSixteenRead, {}, "openat", "", "\"out.bin\""},
        RetriedCase{"NewJobFile", kSixteenRead, {}, "openat", "", "\"out.bin\", O_WRONLY|O_CREAT"},
        RetriedCase{"ImageThroughWhatIsHeld", kImageBurn, {}, "openat", "", "\"/proc/self/fd/", true},
        RetriedCase{"NewOwnFile", kSixteenRead, {}, "openat", "", "\"trace.txt\", O_WRONLY|O_CREAT"},
        // No parport here: the refusal, as without the fault.
        RetriedCase{"PortEntry", kSixteenRead, {}, "openat", "", "/proc/sys/dev/parport/parport0/", false, true, 1}),
    [](const auto& info) { return info.param.name; });

// A descriptor that stays unwritable is waited for a while, then its error
// ends the run as any failed write does.
TEST_F(RetriedCallTest, OutputThatStaysUnwritableEndsWithItsError) {
  SKIP_WITHOUT_STRACE();
  const std::string screen = dir.File("screen.txt");
  std::vector<std::string> onScreen = Command(kSixteenRead);
  onScreen.insert(onScreen.begin(), {"/bin/sh", "-c", "exec \"$@\" >\"$0\"", screen});
  const std::string unavailable = std::strerror(EAGAIN);
  struct Case {
    std::string name;
    std::vector<std::string> command;
    std::string path;
    std::string reason;  // on stderr beside the verdict
  };
  const Case cases[] = {
      {"console", onScreen, screen, "kelvaro: console output: " + unavailable + "\n"},
      {"job file", Command(kSixteenRead), out, "kelvaro: " + out + ": write: " + unavailable + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ProgramRun run = RunWithPipes(WithFault({"write", EAGAIN, 1, c.path, true}, c.command), "\n");
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, EAGAIN) << run.errors;
    EXPECT_EQ(BesideTheVerdict(run.errors), c.reason);
  }
}

// Taken for a pipe, a terminal would stay in line mode: the w at the burn
// error prompt would wait for an Enter. A query that is only interrupted is
// made again; any other failure ends the run before the job.
TEST_F(RetriedCallTest, ATerminalWhoseQueryFailsIsNoPipe) {
  SKIP_WITHOUT_STRACE();
  const std::vector<std::string> burn = Command(kImageBurn, {"--weak", "3:2"});
  const std::vector<OperatorStep> keys = {{"Enter.", "\r"}, {"(W)iederholen ?", "w"}};
  const std::string log = dir.File("ioctl.log");
  Fresh();
  TerminalRun clean = RunInPty(Logging("ioctl", log, burn), keys, "", 20000);
  ASSERT_EQ(clean.exitCode, 0) << clean.output;
  const std::string burnt = ReadWholeFile(chip);
  ASSERT_EQ(burnt, kEightCells + Erased(65536 - kEightCells.size()));
  int when = CallWith("ioctl", log, "ioctl(0, TCGETS");
  ASSERT_NE(when, 0) << "no query of the terminal";
  for (int error : {EINTR, EIO, EBADF}) {
    SCOPED_TRACE(std::strerror(error));
    Fresh();
    TerminalRun run = RunInPty(WithFault({"ioctl", error, when}, burn), keys, "", 20000);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(ModeDifferences(run.before, run.after), "");
    if (error == EINTR) {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_EQ(ReadWholeFile(chip), burnt);
      continue;
    }
    EXPECT_EQ(run.exitCode, error);
    EXPECT_NE(run.output.find(ReportStart(error)), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(std::string("kelvaro: terminal modes not read: ") + std::strerror(error)),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Brenne Speicherzelle"), std::string::npos) << run.output;
    EXPECT_EQ(ReadWholeFile(chip), Erased(65536));
  }
}

}  // namespace
