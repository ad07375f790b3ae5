#include <gtest/gtest.h>
#include <linux/ioctl.h>
#include <linux/ppdev.h>

#include "platform/linux/linux_printer_ports.h"
#include "platform/terminal/port_notes.h"
#include "support/emulated_kernel_ports.h"
#include "support/fake_devices.h"
#include "support/port_by_address.h"

namespace {

class PpdevPortTest : public ::testing::Test {
 protected:
  // The calls after the table was read, which every test starts with.
  std::vector<std::string> CallsAfterTable() const { return kernel.CallsButReads(); }

  // One bus read of a register, as the bus sends it with a settle count of 1.
  void BusReadOf(uint8_t busRegister) {
    WriteAt(ports, kData, busRegister);
    WriteAt(ports, kControl, 0x14);
    ReadAt(ports, kControl);
    WriteAt(ports, kControl, 0x10);
    WriteAt(ports, kControl, 0x1A);
    ReadAt(ports, kControl);
    ReadAt(ports, kStatus);
    WriteAt(ports, kControl, 0x18);
    ReadAt(ports, kControl);
    ReadAt(ports, kStatus);
    WriteAt(ports, kControl, 0x10);
  }

  EmulatedKernelPorts kernel;
  PortNotes notes;
  LinuxPrinterPorts ports{kernel, notes};
};

TEST_F(PpdevPortTest, AJobsStartOneCellReadAndTheEndReachTheKernelInThisOrder) {
  WriteAt(ports, kControl, 0x10);  // the attach
  BusReadOf(0x21);
  ports.Release();

  std::vector<std::string> expected = {
      "open /dev/parport0 = 3",
      "ioctl 3 PPEXCL",
      "ioctl 3 PPCLAIM",
      "ioctl 3 PPDATADIR 00h",
      "ioctl 3 PPWCONTROL 00h",
      // the cell read: register number, strobe, two halves through the status lines
      "ioctl 3 PPWDATA 21h",
      "ioctl 3 PPWCONTROL 04h",
      "ioctl 3 PPWCONTROL 00h",
      "ioctl 3 PPWCONTROL 0Ah",
      "ioctl 3 PPRSTATUS = 7Fh",
      "ioctl 3 PPWCONTROL 08h",
      "ioctl 3 PPRSTATUS = 7Fh",
      "ioctl 3 PPWCONTROL 00h",
      "ioctl 3 PPRELEASE",
      "close 3",
  };
  EXPECT_EQ(CallsAfterTable(), expected);
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST_F(PpdevPortTest, TheTableIsReadOnceAndOpensNothing) {
  kernel = EmulatedKernelPorts({0x378, 0x278, 0});
  EXPECT_EQ(ports.Table(), (PortBaseTable{0x378, 0x278, 0}));
  ports.Table();
  EXPECT_EQ(kernel.calls.size(), 3u);
  EXPECT_EQ(kernel.OpenDescriptors(), 0u);
}

TEST_F(PpdevPortTest, EachPortNumberOpensItsOwnParportDevice) {
  kernel = EmulatedKernelPorts({0x3BC, 0x378, 0x278});
  ReadAt(ports, 0x278 + 1);
  WriteAt(ports, 0x3BC, 0x55);
  WriteAt(ports, 0x378 + 2, 0x10);
  auto opens = kernel.CallsWith("open");
  EXPECT_EQ(opens, (std::vector<std::string>{"open /dev/parport2 = 3", "open /dev/parport0 = 4",
                                             "open /dev/parport1 = 5"}));
  ports.Release();
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST_F(PpdevPortTest, ControlWritesKeepTheFourLineBitsAndLeaveTheInterruptEnableToTheKernel) {
  struct Case {
    uint8_t written;
    const char* reaching;
  };
  const Case cases[] = {
      {0x10, "00h"}, {0x14, "04h"}, {0x12, "02h"}, {0x1B, "0Bh"},
      {0x13, "03h"}, {0x1A, "0Ah"}, {0x18, "08h"}, {0xFF, "0Fh"},
  };
  ReadAt(ports, kStatus);  // opens
  for (const Case& c : cases) {
    kernel.calls.clear();
    WriteAt(ports, kControl, c.written);
    EXPECT_EQ(kernel.calls, std::vector<std::string>{std::string("ioctl 3 PPWCONTROL ") + c.reaching})
        << "written " << int(c.written);
  }
}

TEST_F(PpdevPortTest, AControlReadGivesTheValueWrittenWithoutAKernelCallAndTakesAPortReadsTime) {
  WriteAt(ports, kControl, 0x1A);
  kernel.calls.clear();
  for (uint64_t step : {1u, 100u, 999u, 5000u}) {
    kernel.clockStep = step;
    uint64_t before = kernel.now;
    EXPECT_EQ(ReadAt(ports, kControl), 0x1A);
    EXPECT_GE(kernel.now - before, kControlReadNanoseconds) << "clock step " << step;
  }
  EXPECT_TRUE(kernel.calls.empty());
}

// A settle wait's reads in a row end a read's time apart from the first
// one's start, however long each look at the clock takes; an access between
// them starts afresh.
TEST_F(PpdevPortTest, ControlReadsInARowLastAReadsTimeEachFromTheFirstOnesStart) {
  WriteAt(ports, kControl, 0x1A);
  for (uint64_t step : {1u, 300u, 999u}) {
    kernel.clockStep = step;
    uint64_t before = kernel.now;
    for (int read = 0; read < 3; ++read) ReadAt(ports, kControl);
    EXPECT_GE(kernel.now - before, 3 * kControlReadNanoseconds) << "clock step " << step;
    EXPECT_LT(kernel.now - before, 3 * kControlReadNanoseconds + 2 * step) << "clock step " << step;
    WriteAt(ports, kControl, 0x18);
  }
  kernel.clockStep = 300;
  ReadAt(ports, kControl);
  ReadAt(ports, kStatus);
  uint64_t before = kernel.now;
  ReadAt(ports, kControl);
  EXPECT_GE(kernel.now - before, kControlReadNanoseconds);
}

// The kernel's copy at a device's first claim is 0Ch: Init and Select In.
TEST_F(PpdevPortTest, AControlReadBeforeAnyWriteAsksTheKernelForItsCopy) {
  ReadAt(ports, kData);  // opens
  EXPECT_EQ(ReadAt(ports, kControl), 0x0C);
  EXPECT_EQ(kernel.CallsWith("PPRCONTROL"), std::vector<std::string>{"ioctl 3 PPRCONTROL = 0Ch"});
}

TEST_F(PpdevPortTest, DataAndStatusGoToTheirRequestsAndAStatusWriteIsLeftOut) {
  kernel.status = [] { return uint8_t{0xA8}; };
  WriteAt(ports, kData, 0x5A);
  EXPECT_EQ(ReadAt(ports, kData), 0x5A);
  EXPECT_EQ(ReadAt(ports, kStatus), 0xA8);
  WriteAt(ports, kStatus, 0x0F);  // the interface's exit does this; the port has no such register
  EXPECT_EQ(CallsAfterTable(), (std::vector<std::string>{
                                   "open /dev/parport0 = 3", "ioctl 3 PPEXCL", "ioctl 3 PPCLAIM",
                                   "ioctl 3 PPDATADIR 00h", "ioctl 3 PPWDATA 5Ah",
                                   "ioctl 3 PPRDATA = 5Ah", "ioctl 3 PPRSTATUS = A8h"}));
}

TEST_F(PpdevPortTest, ReleaseLetsGoOnceAndNothingBeforeTheFirstAccess) {
  ports.Release();
  EXPECT_TRUE(kernel.calls.empty());
  WriteAt(ports, kControl, 0x10);
  ports.Release();
  size_t afterFirst = kernel.calls.size();
  ports.Release();
  EXPECT_EQ(kernel.calls.size(), afterFirst);
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST_F(PpdevPortTest, AnotherDriverOnThePortIsSharedWhenExclusiveAccessIsRefused) {
  kernel.model.drivers = {"lp"};
  WriteAt(ports, kControl, 0x10);
  EXPECT_EQ(CallsAfterTable(), (std::vector<std::string>{
                                   "open /dev/parport0 = 3", "ioctl 3 PPEXCL",
                                   "ioctl 3 PPCLAIM = ENXIO",
                                   // who has it, before this program registers beside
                                   "list /proc/sys/dev/parport/parport0/devices",
                                   "close 3", "open /dev/parport0 = 4",
                                   "ioctl 4 PPCLAIM", "ioctl 4 PPDATADIR 00h",
                                   "ioctl 4 PPWCONTROL 00h"}));
  ports.Release();
  EXPECT_TRUE(kernel.AllLetGo());
}

// The note on a shared claim names the devices the kernel lists for the
// port, each with what takes it off.
TEST_F(PpdevPortTest, TheNoteOnASharedClaimNamesWhoTheKernelListsBesideIt) {
  const std::string kStall = ": a program that waits for the port meanwhile can stall the job; ";
  const struct {
    std::vector<std::string> drivers;  // registered for the port
    bool otherProgram;                 // another program's ppdev device registered too
    std::string holder;  // one of them, holding the port a while; "" for none
    bool listUnreadable;
    std::string note;    // behind "kelvaro: /dev/parport0 is shared with "
  } cases[] = {
      {{"lp"}, false, "", false,
       "lp (the printer driver), registered for the port" + kStall +
           "unloading lp (sudo modprobe -r lp) gives the port to kelvaro alone"},
      // A second program on /dev/parport0, which ppdev names after the minor.
      {{}, true, "", false,
       "ppdev0 (another program on /dev/parport0), registered for the port" + kStall +
           "ending that program gives the port to kelvaro alone"},
      {{"lp", "plip"}, false, "plip", false,
       "lp (the printer driver) and plip, registered for the port" + kStall +
           "unloading lp (sudo modprobe -r lp) and unloading the driver of plip give the port to "
           "kelvaro alone"},
      // Beside lp the kernel lists no ppdev device, another program's neither.
      {{"lp"}, true, "ppdev", false,
       "lp (the printer driver), registered for the port" + kStall +
           "unloading lp (sudo modprobe -r lp) gives the port to kelvaro alone"},
      {{"plip"}, false, "", false,
       "plip, registered for the port" + kStall + "unloading the driver of plip gives the port to "
       "kelvaro alone"},
      // No list to name anyone: lp is the likely one.
      {{"lp"}, false, "", true,
       "another driver (lp, say)" + kStall +
           "unloading lp (sudo modprobe -r lp) gives the port to kelvaro alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EmulatedKernelPorts local;
    local.model.drivers = c.drivers;
    local.model.otherProgram = c.otherProgram;
    local.model.holder = c.holder;
    local.model.holdsFor = 1000000;        // for 1 ms
    local.model.holderAwayAtLooks = true;  // from between the look and the claim
    if (c.listUnreadable) local.model.fileErrors["/proc/sys/dev/parport/parport0/devices"] = EACCES;
    PortNotes notes;
    LinuxPrinterPorts shared(local, notes);
    CapturedStderr errors;
    WriteAt(shared, kControl, 0x10);
    EXPECT_EQ(errors.output, "kelvaro: /dev/parport0 is shared with " + c.note + "\n");
    shared.Release();
  }
}

TEST_F(PpdevPortTest, AKernelWithoutExclusiveAccessIsUsedShared) {
  for (int error : {EINVAL, ENOTTY}) {
    EmulatedKernelPorts local;
    local.model.requestErrors[PPEXCL] = error;
    PortNotes notes;
    LinuxPrinterPorts shared(local, notes);
    WriteAt(shared, kControl, 0x10);
    EXPECT_EQ(local.CallsWith("PPCLAIM"), std::vector<std::string>{"ioctl 3 PPCLAIM"});
    EXPECT_EQ(local.CallsWith("PPWCONTROL"), std::vector<std::string>{"ioctl 3 PPWCONTROL 00h"});
    shared.Release();
  }
}

}  // namespace
