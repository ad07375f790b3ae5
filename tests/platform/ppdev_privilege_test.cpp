#include <gtest/gtest.h>

#include <cerrno>

#include "platform/linux/raw_io_capability.h"
#include "ppdev_program_fixture.h"

namespace {

constexpr uint64_t kRawIo = uint64_t{1} << kRawIoCapability;
constexpr uint64_t kDacOverride = uint64_t{1} << 1;  // a run under sudo reads any file

// A read of a few cells as root, through ppdev or, without it, directly.
class PrivilegeTest : public PpdevProgramTest {
 protected:
  void AsRoot() {
    kernel.capabilities = {kRawIo | kDacOverride, kRawIo | kDacOverride, kRawIo};
  }
  void WithoutPpdev() {
    kernel.ppdevLoaded = false;
    kernel.iopermError = 0;
  }
  Run ReadFourCells() { return RunKelvaro({"1", "3", "L", "@out.bin", "0", "4"}, "j\n\n"); }
};

TEST_F(PrivilegeTest, RawIoIsGivenUpAsSoonAsThePortIsHadAndBeforeAnythingReachesTheBox) {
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
  const std::string drop = "capset effective 2h permitted 2h inheritable 20000h";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kernel.calls.clear();
    AsRoot();
    if (c.direct) WithoutPpdev();
    Run read = ReadFourCells();
    EXPECT_EQ(read.code, 0) << output << read.errors;
    EXPECT_EQ(kernel.CallsWith("capset"), std::vector<std::string>{drop});
    EXPECT_EQ(IndexOf(drop), IndexOf(c.had) + 1);
    EXPECT_LT(IndexOf(drop), IndexOf(c.firstToBox));
    // Only CAP_SYS_RAWIO goes, and only where it could be used.
    EXPECT_EQ(kernel.capabilities.effective, kDacOverride);
    EXPECT_EQ(kernel.capabilities.permitted, kDacOverride);
    EXPECT_EQ(kernel.capabilities.inheritable, kRawIo);
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

TEST_F(PrivilegeTest, AProcessWithoutRawIoHasNothingToGiveUp) {
  kernel.capabilities = {kDacOverride, kDacOverride, 0};
  EXPECT_EQ(ReadFourCells().code, 0) << output;
  EXPECT_TRUE(kernel.CallsWith("capset").empty());
  EXPECT_EQ(kernel.capabilities.permitted, kDacOverride);
}

TEST_F(PrivilegeTest, ADropThatFailsEndsByRuntimeErrorBeforeAnythingReachesTheBox) {
  for (bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "direct" : "through ppdev");
    kernel.calls.clear();
    AsRoot();
    kernel.capsetError = EPERM;  // a filter that refuses capset, say
    if (direct) WithoutPpdev();
    Run read = ReadFourCells();
    EXPECT_EQ(read.code, EPERM);
    EXPECT_NE(output.find("Runtime error 001"), std::string::npos) << output;
    EXPECT_NE(read.errors.find("cannot give up CAP_SYS_RAWIO"), std::string::npos) << read.errors;
    EXPECT_TRUE(kernel.CallsWith("ioctl").empty());
    EXPECT_TRUE(kernel.CallsWith("outb").empty());
    EXPECT_EQ(kernel.CallsWith("capset").size(), 1u);  // and no second try on the way out
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

}  // namespace
