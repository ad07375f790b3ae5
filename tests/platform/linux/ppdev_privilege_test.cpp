#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "platform/linux/raw_io_capability.h"
#include "platform/terminal/port_notes.h"
#include "ppdev_program_fixture.h"
#include "support/dialogue_lines.h"

namespace {

constexpr uint64_t kRawIo = uint64_t{1} << kRawIoCapability;
constexpr uint64_t kDacOverride = uint64_t{1} << 1;  // a run under sudo reads any file

// The capability sets at each read of a key, noted with the screen's last
// text, so that a test sees them at each prompt.
struct SetsAtKeys {
  struct Moment {
    std::string screen;
    CapabilitySets sets;
  };
  // The sets at the first read once the screen ended with the text.
  CapabilitySets At(const std::string& text) const {
    for (const Moment& m : moments)
      if (m.screen.ends_with(text)) return m.sets;
    ADD_FAILURE() << "no key read at " << text;
    return {};
  }
  std::vector<Moment> moments;
};

// A read of a few cells with CAP_SYS_RAWIO, through ppdev or, without it,
// directly: as root, or as a user of a copy with the file capability.
class PrivilegeTest : public PpdevProgramTest {
 protected:
  // A machine afresh, the box still on its port.
  void FreshKernel() {
    kernel = EmulatedKernelPorts();
    WireKernelToBox();
  }
  void AsRoot() { kernel.model.capabilities = {kRawIo | kDacOverride, kRawIo | kDacOverride, kRawIo}; }
  void WithFileCapability() { kernel.model.capabilities = {kRawIo, kRawIo, 0}; }
  void WithoutPpdev() {
    kernel.model.ppdevLoaded = false;
  }
  Run ReadFourCells() { return RunKelvaro({"1", "3", "L", "@out.bin", "0", "4"}, "j\n\n"); }
};

TEST_F(PrivilegeTest, RawIoIsEffectiveForTheIopermCallAloneAndGoneBeforeAnythingReachesTheBox) {
  struct Case {
    const char* name;
    bool direct;
    const char* had;         // the call after which the capability is not needed
    const char* firstToBox;  // the first call that reaches the box
  };
  const Case cases[] = {
      {"through ppdev", false, "open /dev/parport0 = 3", "ioctl 3 PPEXCL"},
      {"direct", true, "ioperm 0378h 3 on", "outb 037Ah 10h"},
  };
  const std::string lower = "capset effective 2h permitted 20002h inheritable 20000h";
  const std::string raise = "capset effective 20002h permitted 20002h inheritable 20000h";
  const std::string drop = "capset effective 2h permitted 2h inheritable 20000h";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kernel.calls.clear();
    AsRoot();
    if (c.direct) WithoutPpdev();
    Run read = ReadFourCells();
    EXPECT_EQ(read.code, 0) << output << read.errors;
    std::vector<std::string> capsets = {lower, drop};
    if (c.direct) capsets = {lower, raise, drop};
    EXPECT_EQ(kernel.CallsWith("capset"), capsets);
    EXPECT_EQ(IndexOf(lower), 0u) << "the first call of the run";
    if (c.direct) {
      EXPECT_EQ(IndexOf(raise) + 1, IndexOf(c.had));
    }
    EXPECT_EQ(IndexOf(drop), IndexOf(c.had) + 1);
    EXPECT_LT(IndexOf(drop), IndexOf(c.firstToBox));
    // Only CAP_SYS_RAWIO goes, and only where it could be used.
    EXPECT_EQ(kernel.model.capabilities.effective, kDacOverride);
    EXPECT_EQ(kernel.model.capabilities.permitted, kDacOverride);
    EXPECT_EQ(kernel.model.capabilities.inheritable, kRawIo);
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

// The dialogue before the port is had runs with CAP_SYS_RAWIO permitted
// only; from the port on, the job, the Enter prompt and the rest have none.
TEST_F(PrivilegeTest, TheSetsAtTheQuestionTheEnterPromptAndDuringTheJob) {
  const std::string question = "(j/n) ";
  const std::string enter = kEnterLine + "\r\n";
  const std::string job = "Lese Speicherzelle ";
  for (bool root : {true, false}) {
    for (bool direct : {false, true}) {
      SCOPED_TRACE(std::string(root ? "as root" : "file capability") + (direct ? ", direct" : ", ppdev"));
      FreshKernel();
      root ? AsRoot() : WithFileCapability();
      uint64_t others = kernel.model.capabilities.effective & ~kRawIo;
      if (direct) WithoutPpdev();
      WriteWholeFile(dir.File("out.bin"), "old");
      screen = FakeScreen{};
      FakeKeyboard keyboard({"j", "\n", "\n"}, KeySource::Pipe);  // one at a time, as typed
      SetsAtKeys watched;
      keyboard.atRead = [&] { watched.moments.push_back({screen.output, kernel.model.capabilities}); };
      std::optional<CapabilitySets> duringJob;
      auto drive = kernel.portWritten;
      kernel.portWritten = [&](PortRegister reg, uint8_t value) {
        if (!duringJob && screen.output.find(job) != std::string::npos) duringJob = kernel.model.capabilities;
        drive(reg, value);
      };
      PortNotes notes;
      LinuxPrinterPorts ports(kernel, notes);
      FakeStderr errors;
      Machine machine{screen, keyboard, clock, ports, errors};
      ASSERT_EQ(RunProgram(machine, dir.Named({"1", "3", "L", "@out.bin", "0", "64"})), 0)
          << screen.output;
      CapabilitySets atQuestion = watched.At(question);
      EXPECT_EQ(atQuestion.effective, others);
      EXPECT_EQ(atQuestion.permitted, others | kRawIo);
      CapabilitySets atEnter = watched.At(enter);
      EXPECT_EQ(atEnter.effective, others);
      EXPECT_EQ(atEnter.permitted, others);
      ASSERT_TRUE(duringJob);
      EXPECT_EQ(duringJob->effective, others);
      EXPECT_EQ(duringJob->permitted, others);
    }
  }
}

TEST_F(PrivilegeTest, AProcessWithoutRawIoHasNothingToGiveUp) {
  kernel.model.capabilities = {kDacOverride, kDacOverride, 0};
  EXPECT_EQ(ReadFourCells().code, 0) << output;
  EXPECT_TRUE(kernel.CallsWith("capset").empty());
  EXPECT_EQ(kernel.model.capabilities.permitted, kDacOverride);
}

// capset refused (a filter, say) at each of its calls: the run ends by
// runtime error before anything reaches the box, and no second try is made
// on the way out.
TEST_F(PrivilegeTest, ACapsetThatFailsEndsByRuntimeErrorBeforeAnythingReachesTheBox) {
  struct Case {
    const char* name;
    bool direct;
    int succeeding;  // capsets that succeed first
    const char* reason;
    size_t capsets;
  };
  const Case cases[] = {
      {"at the start", false, 0, "kelvaro: cannot lower CAP_SYS_RAWIO at the start", 1},
      {"after ppdev's open", false, 1, "kelvaro: cannot give up CAP_SYS_RAWIO after opening", 2},
      {"after ioperm", true, 2, "kelvaro: cannot give up CAP_SYS_RAWIO after direct access", 3},
      // The raise that fails leaves ioperm to refuse; the drop fails too.
      {"before ioperm", true, 1, "kelvaro: cannot give up CAP_SYS_RAWIO after direct access", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshKernel();
    AsRoot();
    kernel.model.capsetError = EPERM;
    kernel.model.capsetsBeforeError = c.succeeding;
    if (c.direct) WithoutPpdev();
    Run read = ReadFourCells();
    EXPECT_EQ(read.code, EPERM);
    EXPECT_NE(output.find("Runtime error 001"), std::string::npos) << output;
    EXPECT_TRUE(read.errors.starts_with(c.reason)) << read.errors;
    EXPECT_TRUE(kernel.CallsWith("ioctl").empty());
    EXPECT_TRUE(kernel.CallsWith("outb").empty());
    EXPECT_EQ(kernel.CallsWith("capset").size(), c.capsets);
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

}  // namespace
