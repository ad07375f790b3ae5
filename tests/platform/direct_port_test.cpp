/*
 * Checks which way LinuxPrinterPorts takes to a port's registers: through ppdev where its device
 * opens, by direct port access where the device is missing. A FakeKernel is told beforehand which
 * calls fail, and logs the calls as text that the tests compare. Release must then give back what
 * was taken.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/linux/linux_printer_ports.h"
#include "support/fake_kernel.h"

namespace {

// Second in the kernel's list of bases, hence /dev/parport1 below. Data is at the base, status at
// +1, control at +2.
constexpr uint16_t kBase = 0x278;

// Drops the lines that begin with "read "; port reads are logged as "inb" and stay.
std::vector<std::string> PortCalls(const FakeKernel& kernel) {
  std::vector<std::string> seen;
  for (const std::string& call : kernel.calls)
    if (call.rfind("read ", 0) != 0) seen.push_back(call);
  return seen;
}

TEST(DirectPortTest, WithoutPpdevButWithPortAccessEveryRegisterIsReachedDirectly) {
  FakeKernel kernel({0, kBase, 0});
  kernel.ppdevLoaded = false;
  kernel.iopermError = 0;
  kernel.status = [] { return uint8_t{0xC7}; };
  LinuxPrinterPorts ports(kernel);

  ports.Write(kBase + 2, 0x1B);
  EXPECT_EQ(ports.Read(kBase + 2), 0x1B);  // a real read, all bits as written
  ports.Write(kBase, 0xA5);
  EXPECT_EQ(ports.Read(kBase + 1), 0xC7);
  ports.Write(kBase + 1, 0x07);  // as written, whatever the port makes of it
  ports.Release();
  // A second Release must do nothing: "ioperm 0278h 3 off" is expected once.
  ports.Release();

  // One failed open and one ioperm for three ports serve all the later accesses.
  EXPECT_EQ(PortCalls(kernel), (std::vector<std::string>{
                                   "open /dev/parport1 = ENOENT",
                                   "ioperm 0278h 3 on",
                                   "outb 027Ah 1Bh",
                                   "inb 027Ah = 1Bh",
                                   "outb 0278h A5h",
                                   "inb 0279h = C7h",
                                   "outb 0279h 07h",
                                   "ioperm 0278h 3 off",
                               }));
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST(DirectPortTest, EveryKindOfMissingPpdevDeviceFallsBackToDirectAccess) {
  for (int error : {ENOENT, ENODEV, ENXIO}) {
    FakeKernel kernel;
    kernel.openErrors["/dev/parport0"] = error;
    kernel.iopermError = 0;
    LinuxPrinterPorts ports(kernel);
    ports.Write(0x37A, 0x10);
    EXPECT_EQ(kernel.CallsWith("outb"), std::vector<std::string>{"outb 037Ah 10h"}) << error;
    ports.Release();
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

TEST(DirectPortTest, PpdevIsPreferredWhereBothCanBeHad) {
  FakeKernel kernel;
  kernel.iopermError = 0;
  LinuxPrinterPorts ports(kernel);
  ports.Write(0x37A, 0x10);
  EXPECT_TRUE(kernel.CallsWith("ioperm").empty());
  EXPECT_EQ(kernel.CallsWith("PPWCONTROL"), std::vector<std::string>{"ioctl 3 PPWCONTROL 00h"});
  ports.Release();
}

}  // namespace
