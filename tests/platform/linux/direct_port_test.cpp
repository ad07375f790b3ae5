/*
 * Runs LinuxPrinterPorts on an emulated kernel and checks when it falls back from /dev/parportN to
 * port I/O, and how it leaves the port afterwards. A test sets up the model first, because the
 * first register access is what opens the port, then accesses registers by I/O address and ends
 * with Release. The emulated kernel logs its calls as text, so a test can check their order as
 * well as their values.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/linux/linux_printer_ports.h"
#include "platform/terminal/port_notes.h"
#include "support/emulated_kernel_ports.h"
#include "support/fake_devices.h"
#include "support/port_by_address.h"

namespace {

constexpr uint16_t kParport1Base = 0x278;

TEST(DirectPortTest, WithoutPpdevButWithPortAccessEveryRegisterIsReachedDirectly) {
  EmulatedKernelPorts kernel({0, kParport1Base, 0});
  // Makes the open fail with ENOENT; the raw I/O capability on the next line is what then lets
  // ioperm succeed.
  kernel.model.ppdevLoaded = false;
  kernel.model.capabilities = kRawIoGranted;
  kernel.status = [] { return uint8_t{0xC7}; };
  PortNotes notes;
  LinuxPrinterPorts ports(kernel, notes);

  WriteAt(ports, kParport1Base + 2, 0x1B);
  EXPECT_EQ(ReadAt(ports, kParport1Base + 2), 0x1B);  // a real read, all bits as written
  WriteAt(ports, kParport1Base, 0xA5);
  EXPECT_EQ(ReadAt(ports, kParport1Base + 1), 0xC7);
  WriteAt(ports, kParport1Base + 1, 0x07);  // as written, whatever the port makes of it
  ports.Release();
  // The second Release must do nothing: the list below has a single "ioperm off".
  ports.Release();

  // The whole list is compared, so order counts. ioperm covers the three addresses 0278h to 027Ah
  // and must come before capset, which drops the capability it needs; access already granted
  // outlasts the drop, so the outb and inb calls still work.
  EXPECT_EQ(kernel.CallsButReads(), (std::vector<std::string>{
                                   "open /dev/parport1 = ENOENT",
                                   "stat /proc/sys/dev/parport/parport1/base-addr",  // still there
                                   "ioperm 0278h 3 on",
                                   // as root: given up once the port is had
                                   "capset effective 0h permitted 0h inheritable 0h",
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
    EmulatedKernelPorts kernel;
    kernel.model.openErrors[0] = error;
    kernel.model.capabilities = kRawIoGranted;
    PortNotes notes;
    LinuxPrinterPorts ports(kernel, notes);
    WriteAt(ports, 0x37A, 0x10);
    // Exactly one outb means the control byte went out once and nothing else was written,
    // whichever error the open gave.
    EXPECT_EQ(kernel.CallsWith("outb"), std::vector<std::string>{"outb 037Ah 10h"}) << error;
    ports.Release();
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

// A port with an ECR (an extended base and ECP among its modes) is put in
// the standard mode before the first access and given its mode back at the
// end; stderr says once that the kernel's claim does not bind direct access.
TEST(DirectPortTest, TheEcrIsInTheStandardModeForTheJobAndAsFoundAfterIt) {
  // 0x278 + 0x402 = 0x67A, outside the three registers at the base, so it takes an ioperm of its
  // own.
  constexpr uint16_t kEcr = kParport1Base + 0x402;
  struct Case {
    const char* name;
    const char* baseAddr;
    const char* modes;
    bool hasEcr;
  };
  // The second number in base-addr is the extended base: 1656 is 0x678, and the ECR lies 2 above
  // it at 0x67A. Each of the last two cases lacks one of the two conditions, so neither alone may
  // lead to an ECR access.
  const Case cases[] = {
      {"ECP port", "632\t1656\n", "PCSPP,TRISTATE,COMPAT,EPP,ECP,DMA\n", true},
      {"no ECP among the modes", "632\t1656\n", "PCSPP,TRISTATE,EPP\n", false},
      {"no extended base", "632\t0\n", "PCSPP,TRISTATE,COMPAT,ECP\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatedKernelPorts kernel({0, kParport1Base, 0});
    kernel.model.ppdevLoaded = false;
    kernel.model.capabilities = kRawIoGranted;
    kernel.model.fileTexts["/proc/sys/dev/parport/parport1/base-addr"] = c.baseAddr;
    kernel.model.fileTexts["/proc/sys/dev/parport/parport1/modes"] = c.modes;
    kernel.model.otherRegisters[kEcr] = 0x75;  // ECP mode, FIFO empty, its interrupts off
    PortNotes notes;
    LinuxPrinterPorts ports(kernel, notes);

    CapturedStderr captured;
    WriteAt(ports, kParport1Base + 2, 0x10);
    WriteAt(ports, kParport1Base, 0xA5);
    ports.Release();
    std::string errors = captured.output;

    std::vector<std::string> ecr = kernel.CallsWith("067Ah");
    if (c.hasEcr) {
      // 0x75 is 0111 0101 in binary. Clearing the top three bits, which hold the mode, gives 0x15
      // with the low five as found; Release then writes 75h back while it still has access to the
      // address.
      EXPECT_EQ(ecr, (std::vector<std::string>{"ioperm 067Ah 1 on", "inb 067Ah = 75h",
                                               "outb 067Ah 15h", "outb 067Ah 75h",
                                               "ioperm 067Ah 1 off"}));
      EXPECT_EQ(kernel.CallsWith("outb").at(1), "outb 027Ah 10h");  // after the mode
    } else {
      EXPECT_TRUE(ecr.empty()) << ecr.front();
    }
    EXPECT_EQ(kernel.model.otherRegisters[kEcr], 0x75);
    // Comparing the complete text shows that two writes and a Release give one note. The note
    // counts ports from 1, so parport1 is port 2.
    EXPECT_EQ(errors,
              "kelvaro: printer port 2 is reached directly, without /dev/parport1: another driver "
              "(lp, say) may use the port meanwhile; loading ppdev (sudo modprobe ppdev) prevents "
              "that\n");
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

TEST(DirectPortTest, PpdevIsPreferredWhereBothCanBeHad) {
  EmulatedKernelPorts kernel;
  kernel.model.capabilities = kRawIoGranted;
  PortNotes notes;
  LinuxPrinterPorts ports(kernel, notes);
  WriteAt(ports, 0x37A, 0x10);
  EXPECT_TRUE(kernel.CallsWith("ioperm").empty());
  // Through ppdev the 0x10 arrives as 00h, without bit 4, whereas the direct route writes 10h
  // unchanged.
  EXPECT_EQ(kernel.CallsWith("PPWCONTROL"), std::vector<std::string>{"ioctl 3 PPWCONTROL 00h"});
  ports.Release();
}

}  // namespace
