/*
 * Runs the whole program against an emulated kernel and asks it for printer port 2, which the
 * kernel calls parport1. Each test first shapes the kernel model (listed ports, /proc texts,
 * errors, capabilities), then reads four cells through the fixture and checks exit code, messages
 * and the recorded kernel calls. The call record shows which way the program took: through the
 * ppdev device, or a refusal before anything was opened. Raw I/O capability is granted in each
 * case, so a missing ioperm call comes from the program's decision and not from lacking rights.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "ppdev_program_fixture.h"
#include "support/verdict_lines.h"

namespace {

// Printer port 2 on a machine whose kernel knows parport0 at 378h and, as
// each case sets it up, maybe a parport1.
class MissingPortTest : public PpdevProgramTest {
 protected:
  // The first argument is the printer port, counted from 1, while the kernel counts from 0: port 2
  // leads to parport1 and /dev/parport1.
  Run ReadFromPortTwo() { return RunKelvaro({"2", "3", "L", "@out.bin", "0", "4"}, "j\n\n"); }
};

TEST_F(MissingPortTest, APortWithoutAnIoAddressIsReachedThroughItsPpdevDeviceOnly) {
  // Cells that got no pulse read FFh, so the four cells from address 0 come out as FF FF 3C FF.
  eprom.Pulse(2, 0x3C, 100000);
  kernel.model.ListWithoutAddress(1);  // a USB adapter
  kernel.model.capabilities = kRawIoGranted;        // even as root: there is nothing to reach directly

  Run read = ReadFromPortTwo();
  EXPECT_EQ(read.code, 0) << output << read.errors;
  EXPECT_EQ(ReadWholeFile(dir.File("out.bin")), std::string("\xFF\xFF\x3C\xFF", 4));
  // The comparison is exact, so it also fixes the order: the address is looked up first, then the
  // device is checked and opened. The ioctl calls are absent because they are recorded by
  // descriptor, not by device name.
  EXPECT_EQ(kernel.CallsWith("parport1"),
            (std::vector<std::string>{"read /proc/sys/dev/parport/parport1/base-addr",
                                      "stat /dev/parport1", "open /dev/parport1 = 3",
                                      "read /proc/sys/dev/parport/parport1/devices/active"}));
  EXPECT_TRUE(kernel.CallsWith("ioperm").empty());
  EXPECT_EQ(BesideTheVerdict(read.errors), "");
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST_F(MissingPortTest, APortWithoutAnIoAddressWhosePpdevDeviceFailsIsNeverTriedDirectly) {
  struct Case {
    int openError;
    const char* advice;
  };
  // A device node without the module behind it; one the user may not open.
  for (const Case& c : {Case{ENXIO, "modprobe ppdev"}, Case{EACCES, "join group lp"}}) {
    SCOPED_TRACE(c.openError);
    // Each case needs its own kernel, or errors and calls of the case before would carry over. The
    // fixture's wiring to the box is not renewed, as the open fails before any register is
    // reached.
    kernel = EmulatedKernelPorts();
    kernel.model.ListWithoutAddress(1);
    kernel.model.capabilities = kRawIoGranted;
    // The index is the kernel's number, so 1 makes the open of /dev/parport1 fail.
    kernel.model.openErrors[1] = c.openError;
    Run read = ReadFromPortTwo();
    // The exit code is the error number of the failed open itself, unlike the plain 1 of a port
    // that is refused as not present.
    EXPECT_EQ(read.code, c.openError);
    EXPECT_NE(read.errors.find(c.advice), std::string::npos) << read.errors;
    EXPECT_TRUE(kernel.CallsWith("ioperm").empty());
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

// The console line is the one it always was; stderr says which /proc entry
// is missing or unreadable, and why.
TEST_F(MissingPortTest, ARefusedPortIsExplainedInOneLineOnStderr) {
  struct Case {
    const char* name;
    std::function<void(EmulatedKernelPorts&)> setUp;
    const char* note;
  };
  // The two address cases sit on either side of the allowed range: 32 is 20h, below 100h, and
  // 65534 is FFFEh, whose third register would lie at 10000h, past FFFFh.
  const Case cases[] = {
      {"parport not loaded", [](EmulatedKernelPorts& k) { k.model.parportLoaded = false; },
       "/proc/sys/dev/parport is missing (No such file or directory): the kernel's parport driver "
       "is not loaded; sudo modprobe parport_pc loads the driver"},
      {"no such port", [](EmulatedKernelPorts&) {},
       "/proc/sys/dev/parport/parport1 is missing (No such file or directory): the kernel has no "
       "such port; sudo modprobe parport_pc loads the driver"},
      {"unreadable",
       [](EmulatedKernelPorts& k) { k.model.fileErrors["/proc/sys/dev/parport/parport1/base-addr"] = EACCES; },
       "/proc/sys/dev/parport/parport1/base-addr cannot be read (Permission denied); sudo modprobe "
       "parport_pc loads the driver"},
      {"no address in it",
       [](EmulatedKernelPorts& k) { k.model.fileTexts["/proc/sys/dev/parport/parport1/base-addr"] = "-\n"; },
       "/proc/sys/dev/parport/parport1/base-addr names no I/O address; sudo modprobe parport_pc loads "
       "the driver"},
      // Only root can make /proc say so; the DMA or interrupt controller is
      // not driven for it.
      {"an address below the printer ports'",
       [](EmulatedKernelPorts& k) { k.model.fileTexts["/proc/sys/dev/parport/parport1/base-addr"] = "32\t0\n"; },
       "/proc/sys/dev/parport/parport1/base-addr names 20h, where no printer port can be (its "
       "registers lie from 100h to FFFFh)"},
      {"registers past the last address",
       [](EmulatedKernelPorts& k) { k.model.fileTexts["/proc/sys/dev/parport/parport1/base-addr"] = "65534\n"; },
       "/proc/sys/dev/parport/parport1/base-addr names FFFEh, where no printer port can be (its "
       "registers lie from 100h to FFFFh)"},
      {"without an address nor a device",
       [](EmulatedKernelPorts& k) {
         // Both ways are closed here: no address for direct access, and no device node for ppdev.
         k.model.ListWithoutAddress(1);
         k.model.ppdevLoaded = false;
       },
       "/proc/sys/dev/parport/parport1/base-addr is 0, a port without an I/O address, reached "
       "only through /dev/parport1, which is missing (No such file or directory); sudo modprobe ppdev "
       "loads its driver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kernel = EmulatedKernelPorts();
    kernel.model.capabilities = kRawIoGranted;
    // Runs after the reset and the grant, since a fresh kernel would wipe out what the case sets
    // up.
    c.setUp(kernel);
    Run read = ReadFromPortTwo();
    EXPECT_EQ(read.code, 1);
    // The whole screen is compared, so a question or prompt shown before the refusal would fail
    // the case.
    EXPECT_EQ(output, "\x1b[2J\x1b[H\r\nDruckerport nicht vorhanden.\r\n");
    EXPECT_EQ(read.errors, std::string("kelvaro: refused: no printer port 2: ") + c.note + "; nothing was done\n");
    EXPECT_TRUE(kernel.CallsWith("open").empty());
    EXPECT_TRUE(kernel.CallsWith("ioperm").empty());
  }
}

}  // namespace
