// The real kelvaro with CAP_SYS_RAWIO, its capability sets read from
// /proc/PID/status at the points of the dialogue: as root, on the emulated
// printer-port device, and as an unprivileged user running a copy that
// carries the file capability. Skipped where the machine allows neither.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "dialogue_lines.h"
#include "emulated_port.h"
#include "sim_run.h"

namespace {

constexpr uint64_t kRawIo = uint64_t{1} << 17;
constexpr uint64_t kDacOverride = uint64_t{1} << 1;

struct Sets {
  uint64_t effective = 0;
  uint64_t permitted = 0;
};

// The program's sets; it writes its PID to the file as it starts.
Sets SetsOf(const std::string& pidFile) {
  std::string pid = ReadWholeFile(pidFile);
  while (!pid.empty() && pid.back() == '\n') pid.pop_back();
  std::istringstream status(ReadWholeFile("/proc/" + pid + "/status"));
  Sets sets;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("CapEff:")) sets.effective = std::stoull(line.substr(7), nullptr, 16);
    if (line.starts_with("CapPrm:")) sets.permitted = std::stoull(line.substr(7), nullptr, 16);
  }
  return sets;
}

// The command, its PID written to the file first (exec keeps it).
std::vector<std::string> NotingPid(const std::string& pidFile, std::vector<std::string> command) {
  command.insert(command.begin(), {"/bin/sh", "-c", "echo $$ >\"$0\"; exec \"$@\"", pidFile});
  return command;
}

class PrivilegeRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
  }
  TempDir dir;
  std::string pidFile = dir.File("pid");
  std::string out = dir.File("out.bin");
};

// Root's sets through ppdev: CAP_SYS_RAWIO is only permitted at the question
// and gone from the port's opening on; every other capability stays.
TEST_F(PrivilegeRunTest, AsRootThroughPpdev) {
  WriteWholeFile(out, "old");
  Sets atQuestion, atEnter, inTheJob;
  EmulatedPort port{"", {"--chip", dir.File("chip.bin"), "--weak", "3:2"}, ""};
  ProgramRun read = RunWithPipes(
      NotingPid(pidFile, RealOnEmulatedPort(port, {"1", "0", "L", out, "0", "16"})), "",
      {{"(j/n) ", "j\n", 0, [&] { atQuestion = SetsOf(pidFile); }},
       {kEnterLine, "\n", 0, [&] { atEnter = SetsOf(pidFile); }}});
  ASSERT_EQ(read.exitCode, 0) << read.output << read.errors;
  WriteWholeFile(dir.File("image.bin"), "\x12\x34\x56\x78");
  ProgramRun burn = RunWithPipes(
      NotingPid(pidFile, RealOnEmulatedPort(port, {"1", "0", "B", dir.File("image.bin")})), "\n",
      {{"(W)iederholen ?", "a", 0, [&] { inTheJob = SetsOf(pidFile); }}});
  ASSERT_EQ(burn.exitCode, 0) << burn.output << burn.errors;
  ASSERT_NE(atQuestion.permitted & kDacOverride, 0u) << "root without its capabilities";
  EXPECT_EQ(atQuestion.effective & kRawIo, 0u);
  EXPECT_NE(atQuestion.permitted & kRawIo, 0u);
  for (const Sets& sets : {atEnter, inTheJob}) {
    EXPECT_EQ(sets.effective & kRawIo, 0u);
    EXPECT_EQ(sets.permitted & kRawIo, 0u);
    EXPECT_NE(sets.effective & kDacOverride, 0u) << "a run under sudo still reads any file";
  }
}

// A user's copy with cap_sys_rawio+ep: at the question the capability is
// only permitted. The machine's /proc gets a printer port for the run, in a
// mount namespace of its own; the answer n ends the run before any port is
// opened. The copy and its file lie in /tmp, where the user reaches them
// wherever the build tree lies (a home only its owner enters, a mktemp -d).
TEST_F(PrivilegeRunTest, AsAUserOfACopyWithTheFileCapability) {
  if (system("command -v setcap setpriv unshare >/dev/null") != 0)
    GTEST_SKIP() << "setcap (libcap2-bin), setpriv or unshare (util-linux) missing";
  TempDir reachable("/tmp");
  ASSERT_EQ(chmod(reachable.path().c_str(), 0755), 0);
  std::string copy = reachable.File("kelvaro");
  ASSERT_EQ(system(("cp " KELVARO_REAL " " + copy).c_str()), 0);
  if (system(("setcap cap_sys_rawio+ep " + copy + " 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "the file system takes no file capability";
  std::string userOut = reachable.File("out.bin");
  WriteWholeFile(userOut, "old");
  ASSERT_EQ(chmod(userOut.c_str(), 0666), 0);
  const std::string machine =
      "mount --make-rprivate / && mount -t tmpfs none /proc/sys/dev && "
      "mkdir -p /proc/sys/dev/parport/parport0 && "
      "printf '888\\t1912\\n' >/proc/sys/dev/parport/parport0/base-addr || exit 77; "
      "exec setpriv --reuid=nobody --regid=nogroup --clear-groups \"$@\"";
  Sets atQuestion;
  ProgramRun run = RunWithPipes(
      NotingPid(pidFile, {"/usr/bin/unshare", "--mount", "/bin/sh", "-c", machine, "sh", copy, "1",
                          "0", "L", userOut, "0", "16"}),
      "", {{"(j/n) ", "n\n", 0, [&] { atQuestion = SetsOf(pidFile); }}}, reachable.path());
  if (run.exitCode == 77 || run.errors.find("unshare: ") != std::string::npos)
    GTEST_SKIP() << "no mount namespace here: " << run.errors;
  ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
  EXPECT_EQ(atQuestion.effective, 0u);
  EXPECT_EQ(atQuestion.permitted, kRawIo);
  EXPECT_EQ(ReadWholeFile(userOut), "old");
}

}  // namespace
