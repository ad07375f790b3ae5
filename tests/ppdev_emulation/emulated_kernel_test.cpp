// The emulated kernel's answers, each as parport_pc and ppdev give it.
#include <gtest/gtest.h>
#include <linux/ioctl.h>
#include <linux/ppdev.h>

#include <cerrno>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ppdev_emulation/emulated_kernel.h"
#include "ppdev_emulation/scenario.h"
#include "ppdev_emulation/workbench_host.h"

namespace {

constexpr int kFirst = 10, kSecond = 11;  // the opens' descriptors

class EmulatedKernelTest : public ::testing::Test {
 protected:
  RequestLog log;  // without a file
  // The box hangs on port 2: nothing drives port 1's status lines.
  EmulatedKernel& Kernel(ScenarioKind kind = ScenarioKind::Ready) {
    Scenario scenario;
    scenario.kind = kind;
    WorkbenchHost& host = hosts.emplace_back(std::vector<std::string>{"--box-port", "2"});
    EmulatedKernel& kernel = kernels.emplace_back(host, log);
    SetUpScenario(scenario, kernel);
    return kernel;
  }
  std::deque<WorkbenchHost> hosts;
  std::deque<EmulatedKernel> kernels;

  static int Byte(EmulatedKernel& kernel, int device, unsigned long request, uint8_t& byte) {
    return kernel.Ioctl(device, request, &byte);
  }
  static int Write(EmulatedKernel& kernel, int device, unsigned long request, uint8_t byte) {
    return kernel.Ioctl(device, request, &byte);
  }
  static uint8_t Read(EmulatedKernel& kernel, int device, unsigned long request) {
    uint8_t byte = 0;
    EXPECT_EQ(kernel.Ioctl(device, request, &byte), 0);
    return byte;
  }
  static int Claimed(EmulatedKernel& kernel, int device) {
    EXPECT_EQ(kernel.OpenDevice(0, device), 0);
    return kernel.Ioctl(device, PPCLAIM, nullptr);
  }
};

TEST_F(EmulatedKernelTest, AClaimRestoresTheClaimersOwnControlState) {
  EmulatedKernel& kernel = Kernel();
  ASSERT_EQ(Claimed(kernel, kFirst), 0);
  // The first claim's state, 0Ch, and the interrupt enabled.
  EXPECT_EQ(kernel.ControlRegister(0), 0x1C);
  ASSERT_EQ(Write(kernel, kFirst, PPWCONTROL, 0x05), 0);
  ASSERT_EQ(kernel.Ioctl(kFirst, PPRELEASE, nullptr), 0);

  ASSERT_EQ(Claimed(kernel, kSecond), 0);
  EXPECT_EQ(kernel.ControlRegister(0), 0x1C);
  ASSERT_EQ(Write(kernel, kSecond, PPWCONTROL, 0x0A), 0);
  ASSERT_EQ(kernel.Ioctl(kSecond, PPRELEASE, nullptr), 0);

  ASSERT_EQ(kernel.Ioctl(kFirst, PPCLAIM, nullptr), 0);
  EXPECT_EQ(kernel.ControlRegister(0), 0x15);
}

TEST_F(EmulatedKernelTest, ControlWritesTakeTheLinesAndBitFiveTurnsTheDataLinesToInput) {
  EmulatedKernel& kernel = Kernel();
  ASSERT_EQ(Claimed(kernel, kFirst), 0);
  ASSERT_EQ(Write(kernel, kFirst, PPWDATA, 0x12), 0);
  ASSERT_EQ(Write(kernel, kFirst, PPWCONTROL, 0xFF), 0);  // bits 4, 6 and 7 go nowhere
  EXPECT_EQ(kernel.ControlRegister(0), 0x3F);
  EXPECT_EQ(Read(kernel, kFirst, PPRCONTROL), 0x0F);  // the soft copy's lines
  EXPECT_EQ(Read(kernel, kFirst, PPRDATA), 0xFF);     // nothing drives them
  // Only PPDATADIR turns them back.
  ASSERT_EQ(Write(kernel, kFirst, PPWCONTROL, 0x00), 0);
  EXPECT_EQ(kernel.ControlRegister(0), 0x30);
  int forward = 0;
  ASSERT_EQ(kernel.Ioctl(kFirst, PPDATADIR, &forward), 0);
  EXPECT_EQ(kernel.ControlRegister(0), 0x10);
  EXPECT_EQ(Read(kernel, kFirst, PPRDATA), 0x12);
}

TEST_F(EmulatedKernelTest, StatusReadsGiveTheRawRegister) {
  EmulatedKernel& kernel = Kernel();
  ASSERT_EQ(Claimed(kernel, kFirst), 0);
  // Every line pulled high; Busy is inverted, bits 2 to 0 read 0.
  EXPECT_EQ(Read(kernel, kFirst, PPRSTATUS), 0x78);
}

TEST_F(EmulatedKernelTest, RequestsOnAPortNotClaimedAreRefused) {
  EmulatedKernel& kernel = Kernel();
  ASSERT_EQ(kernel.OpenDevice(0, kFirst), 0);
  uint8_t byte = 0;
  for (unsigned long request : {PPWDATA, PPRDATA, PPRSTATUS, PPWCONTROL, PPRCONTROL})
    EXPECT_EQ(Byte(kernel, kFirst, request, byte), EINVAL) << request;
  EXPECT_EQ(kernel.Ioctl(kFirst, PPRELEASE, nullptr), EINVAL);
  ASSERT_EQ(kernel.Ioctl(kFirst, PPCLAIM, nullptr), 0);
  EXPECT_EQ(kernel.Ioctl(kFirst, PPCLAIM, nullptr), EINVAL);  // already got it
  EXPECT_EQ(kernel.Ioctl(kFirst, PPEXCL, nullptr), EINVAL);   // registered shared: too late
}

struct Registration {
  const char* name;
  ScenarioKind kind;
  int exclusive;  // the claim's answer after PPEXCL
  int shared;     // a second open's claim without it, the first still open
};

class RegistrationTest : public EmulatedKernelTest,
                         public ::testing::WithParamInterface<Registration> {};

TEST_P(RegistrationTest, AnExclusiveClaimBesideAnotherDriverIsRefused) {
  const Registration& row = GetParam();
  EmulatedKernel& kernel = Kernel(row.kind);
  ASSERT_EQ(kernel.OpenDevice(0, kFirst), 0);
  ASSERT_EQ(kernel.Ioctl(kFirst, PPEXCL, nullptr), 0);
  EXPECT_EQ(kernel.Ioctl(kFirst, PPCLAIM, nullptr), row.exclusive);
  EXPECT_EQ(Claimed(kernel, kSecond), row.shared);
}

INSTANTIATE_TEST_SUITE_P(
    Others, RegistrationTest,
    ::testing::Values(Registration{"Alone", ScenarioKind::Ready, 0, ENXIO},
                      Registration{"PrinterDriver", ScenarioKind::PrinterDriver, ENXIO, 0},
                      Registration{"HeldExclusively", ScenarioKind::HeldExclusively, ENXIO, ENXIO}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmulatedKernelTest, CloseGivesUpTheRegistration) {
  EmulatedKernel& kernel = Kernel();
  ASSERT_EQ(kernel.OpenDevice(0, kFirst), 0);
  ASSERT_EQ(kernel.Ioctl(kFirst, PPEXCL, nullptr), 0);
  ASSERT_EQ(kernel.Ioctl(kFirst, PPCLAIM, nullptr), 0);
  kernel.CloseDevice(kFirst);  // with the claim still held
  EXPECT_EQ(Claimed(kernel, kSecond), 0);
}

// devices/ as Debian's kernel lists it in the virtual machine: one entry per
// registered device, one for all ppdev users of the port, none for a ppdev
// device beside lp, and none before the first claim registers it.
TEST_F(EmulatedKernelTest, TheDevicesDirectoryListsTheRegisteredDevicesAsTheKernelDoes) {
  using Names = std::vector<std::string>;
  EmulatedKernel& alone = Kernel();
  EXPECT_EQ(alone.DevicesEntries(0), Names{"active"});
  ASSERT_EQ(alone.OpenDevice(0, kFirst), 0);
  EXPECT_EQ(alone.DevicesEntries(0), Names{"active"});
  ASSERT_EQ(alone.Ioctl(kFirst, PPCLAIM, nullptr), 0);
  ASSERT_EQ(alone.Ioctl(kFirst, PPRELEASE, nullptr), 0);
  ASSERT_EQ(Claimed(alone, kSecond), 0);  // a second program: still one entry
  EXPECT_EQ(alone.DevicesEntries(0), (Names{"active", "ppdev0"}));
  EXPECT_EQ(alone.DevicesEntries(1), Names{"active"});
  alone.CloseDevice(kFirst);
  alone.CloseDevice(kSecond);
  EXPECT_EQ(alone.DevicesEntries(0), Names{"active"});

  EmulatedKernel& besideLp = Kernel(ScenarioKind::PrinterDriver);
  ASSERT_EQ(Claimed(besideLp, kFirst), 0);
  EXPECT_EQ(besideLp.DevicesEntries(0), (Names{"active", "lp"}));
  EXPECT_EQ(Kernel(ScenarioKind::HeldExclusively).DevicesEntries(0), (Names{"active", "ppdev0"}));
  EXPECT_EQ(Kernel(ScenarioKind::NoPort).DevicesEntries(0), std::nullopt);
}

TEST_F(EmulatedKernelTest, IopermIsNeverGranted) {
  EmulatedKernel& kernel = Kernel();
  EXPECT_EQ(kernel.Ioperm(0x378, 3, true), EPERM);
  EXPECT_EQ(kernel.Ioperm(0x378, 3, false), 0);
  EXPECT_EQ(kernel.Ioperm(0xFFFF, 2, true), EINVAL);
}

}  // namespace
