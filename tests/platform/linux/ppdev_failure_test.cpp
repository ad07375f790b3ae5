/*
 * Injects errors into an emulated ppdev at each stage, from opening and claiming to transfers and
 * a port that disappears, and checks how the run ends. EndOf runs a piece of code and reports the
 * exit code and error text it ended with, or kNoEnd if it ran through. Release is called
 * afterwards, as at a real program's end, and the recorded calls then show whether descriptor and
 * claim were given back.
 */
#include <gtest/gtest.h>
#include <linux/ioctl.h>
#include <linux/ppdev.h>

#include <cerrno>
#include <functional>

#include "platform/linux/linux_printer_ports.h"
#include "platform/run/break_signal.h"
#include "platform/run/program_end.h"
#include "platform/terminal/port_notes.h"
#include "support/emulated_kernel_ports.h"
#include "support/end_of.h"
#include "support/fake_devices.h"
#include "support/fresh_runtime.h"
#include "support/port_by_address.h"

namespace {

// Gives each test a runtime that writes to a fake screen. The break flag outlives a single test,
// so it is cleared on both sides: a break left pending would end the next test's first port
// access.
class PpdevFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRuntimeFor({screen});
    ClearBreak();
  }
  void TearDown() override { ClearBreak(); }

  // The attach's first write, which opens the port.
  EndOfRun EndOfAttach(EmulatedKernelPorts& kernel) {
    PortNotes notes;
    LinuxPrinterPorts ports(kernel, notes);
    // The constructor opens nothing, so a failure to get the port shows up inside this write,
    // where EndOf can catch it.
    EndOfRun end = EndOf([&] { WriteAt(ports, kControl, 0x10); });
    ports.Release();  // the program's end
    return end;
  }

  FakeScreen screen;
};

TEST_F(PpdevFailureTest, APortThatCannotBeHadEndsTheRunWithTheErrorNumberAndWhatToDo) {
  struct Case {
    const char* name;
    std::function<void(EmulatedKernelPorts&)> setUp;
    int code;
    const char* advice;
  };
  // Each code is the error of the step that failed. Where ppdev is missing and direct access is
  // refused too, the run still reports the open's own error, such as ENOENT, because loading ppdev
  // is the advice that helps.
  const Case cases[] = {
      {"no permission", [](EmulatedKernelPorts& k) { k.model.openErrors[0] = EACCES; }, EACCES,
       "cannot open /dev/parport0 (join group lp"},
      {"not permitted", [](EmulatedKernelPorts& k) { k.model.openErrors[0] = EPERM; }, EPERM,
       "join group lp"},
      {"no ppdev and no direct access", [](EmulatedKernelPorts& k) { k.model.ppdevLoaded = false; }, ENOENT,
       "cannot open /dev/parport0 (load the ppdev module: sudo modprobe ppdev): No such file"},
      {"no ppdev device, no direct access",
       [](EmulatedKernelPorts& k) { k.model.openErrors[0] = ENODEV; }, ENODEV, "modprobe ppdev"},
      {"held exclusively elsewhere",
       [](EmulatedKernelPorts& k) {
         k.model.otherProgram = true;
         k.model.otherExclusive = true;
       },
       ENXIO, "cannot claim /dev/parport0 (another program holds it for itself: end that program)"},
      {"exclusive request fails", [](EmulatedKernelPorts& k) { k.model.requestErrors[PPEXCL] = EIO; },
       EIO, "cannot ask for exclusive access to /dev/parport0"},
      {"data lines stay reversed",
       [](EmulatedKernelPorts& k) { k.model.requestErrors[PPDATADIR] = EIO; }, EIO,
       "cannot set the data lines of /dev/parport0 to output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatedKernelPorts kernel;
    c.setUp(kernel);
    EndOfRun end = EndOfAttach(kernel);
    EXPECT_EQ(end.code, c.code);
    EXPECT_NE(end.errors.find(c.advice), std::string::npos) << end.errors;
    EXPECT_NE(screen.output.find("Runtime error"), std::string::npos);
    // Nothing reached the box, and the device is closed again.
    EXPECT_TRUE(kernel.CallsWith("PPW").empty());
    // The check above covers both PPWDATA and PPWCONTROL; this one covers the direct route.
    EXPECT_TRUE(kernel.CallsWith("outb").empty());
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

TEST_F(PpdevFailureTest, OnlyAMissingDeviceTriesDirectAccess) {
  EmulatedKernelPorts kernel;
  // With the capability granted direct access would work, so only the kind of open error can keep
  // ioperm from being called.
  kernel.model.capabilities = kRawIoGranted;
  kernel.model.openErrors[0] = EACCES;
  EXPECT_EQ(EndOfAttach(kernel).code, EACCES);
  EXPECT_TRUE(kernel.CallsWith("ioperm").empty());
}

TEST_F(PpdevFailureTest, AClaimFailingAfterTheDeviceOpenedClosesItBeforeTheEnd) {
  EmulatedKernelPorts kernel;
  kernel.model.requestErrors[PPCLAIM] = EIO;
  PortNotes notes;
  LinuxPrinterPorts ports(kernel, notes);
  EndOf([&] { WriteAt(ports, kControl, 0x10); });
  EXPECT_EQ(kernel.OpenDescriptors(), 0u);  // even before the program's release
  ports.Release();
  // One close in all: Release must not close descriptor 3 again, since the number could by then
  // belong to another file.
  EXPECT_EQ(kernel.CallsWith("close"), std::vector<std::string>{"close 3"});
}

TEST_F(PpdevFailureTest, ABreakBeforeThePortIsOpenedEndsWithTheBreakCodeAndOpensNothing) {
  EmulatedKernelPorts kernel;
  // The break is already pending when the first write comes, so it must be acted on before the
  // open.
  RaiseBreakForTest();
  EndOfRun end = EndOfAttach(kernel);
  EXPECT_EQ(end.code, kExitBreak);
  EXPECT_TRUE(kernel.CallsWith("open").empty());
}

TEST_F(PpdevFailureTest, ATransferFailingMidRunEndsTheRunAndTheEndStillLetsGo) {
  EmulatedKernelPorts kernel;
  PortNotes notes;
  LinuxPrinterPorts ports(kernel, notes);
  WriteAt(ports, kControl, 0x10);
  // Set only after the control write has opened and claimed the port, so the data write is the
  // first call to fail.
  kernel.model.requestErrors[PPWDATA] = EIO;
  EndOfRun end = EndOf([&] { WriteAt(ports, kData, 0x21); });
  EXPECT_EQ(end.code, EIO);
  EXPECT_NE(end.errors.find("cannot write the printer port /dev/parport0"), std::string::npos);
  EXPECT_FALSE(kernel.AllLetGo());  // held until the program's end
  ports.Release();
  // The close comes last because whatever Release still does through the descriptor needs it open.
  EXPECT_EQ(kernel.calls.back(), "close 3");
  EXPECT_TRUE(kernel.AllLetGo());
}

// Writes alone, with no read to look at the clock between them, still look
// for the port a quarter second on, and not before.
TEST_F(PpdevFailureTest, APortGoneWhileOnlyWritesReachItIsNoticedAQuarterSecondOn) {
  EmulatedKernelPorts kernel;
  PortNotes notes;
  LinuxPrinterPorts ports(kernel, notes);
  WriteAt(ports, kControl, 0x10);
  kernel.model.Remove();
  // Declared outside the lambda so that the count survives when the run ends in the middle of the
  // loop.
  int writes = 0;
  auto writeOn = [&] {
    for (writes = 0; writes < 100; ++writes) WriteAt(ports, kData, 0x21);
  };
  // The port is already gone, yet all 100 writes pass because the emulated clock has not reached
  // the next look.
  EXPECT_EQ(EndOf(writeOn).code, kNoEnd);
  kernel.now += kPresenceLookNanoseconds;
  EndOfRun end = EndOf(writeOn);
  EXPECT_EQ(end.code, ENODEV);
  EXPECT_NE(end.errors.find("printer port 1 went away"), std::string::npos) << end.errors;
  // The clock is read once in so many writes, not at each one, so the loss must show within one
  // such batch.
  EXPECT_LT(writes, kWritesPerClockLook);
  ports.Release();
  EXPECT_TRUE(kernel.AllLetGo());
}

// The port routing stops it before any port is opened.
TEST_F(PpdevFailureTest, AnAddressOutsideThePortsIsAConsistencyStop) {
  EmulatedKernelPorts kernel;
  PortNotes notes;
  LinuxPrinterPorts ports(kernel, notes);
  // PortIn goes through the runtime, not through an object passed to it, so the runtime has to be
  // given these ports.
  ResetRuntimeFor({screen, nullptr, nullptr, &ports});
  // 0x377 and 0x37B lie just below and just above the registers 0x378 to 0x37A; 0x278 is a base
  // used elsewhere, but no port has it in this kernel.
  for (uint16_t address : {uint16_t{0x377}, uint16_t{0x37B}, uint16_t{0x278}}) {
    EndOfRun end = EndOf([&] { PortIn(address); });
    EXPECT_EQ(end.code, kExitConsistencyStop) << address;
  }
  EXPECT_EQ(kernel.OpenDescriptors(), 0u);
  // Takes the ports out of the runtime again before the local object is destroyed.
  ResetRuntimeFor({screen});
}

}  // namespace
