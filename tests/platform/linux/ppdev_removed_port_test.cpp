#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "platform/linux/linux_printer_ports.h"
#include "platform/run/break_signal.h"
#include "platform/terminal/port_notes.h"
#include "support/emulated_kernel_ports.h"
#include "support/end_of.h"
#include "support/fake_devices.h"
#include "support/fresh_runtime.h"
#include "support/port_by_address.h"

namespace {

const std::string kGone =
    "kelvaro: printer port 1 went away: /dev/parport0 and its /proc entry are gone (its adapter "
    "unplugged, or its driver unloaded): No such device\n";

// The kernel removes the port (its adapter unplugged, its driver unbound)
// at one moment of a run: after the table was read, the run opens the port,
// claims it and reads its status a while, as a job does.
struct Removal {
  const char* moment;
  std::function<void(EmulatedKernelPorts&)> arrange;
};

// The port goes away just before the nth request of a kind.
void RemoveBefore(EmulatedKernelPorts& kernel, PpdevRequest wanted, int nth) {
  kernel.beforeRequest = [&kernel, wanted, nth, seen = 0](PpdevRequest request) mutable {
    if (request == wanted && ++seen == nth) kernel.model.Remove();
  };
}

// Another program has the port claimed for 10 s.
void HeldByAnotherProgram(EmulatedKernelPorts& kernel) {
  kernel.model.otherProgram = true;
  kernel.model.holder = "ppdev";
  kernel.model.holdsFor = 10 * kSecond;
}

class RemovedPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRuntimeFor({screen});
    ClearBreak();
  }
  void TearDown() override { ClearBreak(); }

  FakeScreen screen;
};

TEST_F(RemovedPortTest, APortRemovedAtAnyMomentEndsTheRunSoonWithError019NamingIt) {
  const Removal removals[] = {
      {"since the table was read", [](EmulatedKernelPorts& k) { k.model.Remove(); }},
      {"between the open and the claim",
       [](EmulatedKernelPorts& k) { RemoveBefore(k, PpdevRequest::Exclusive, 1); }},
      {"at the shared claim beside lp",
       [](EmulatedKernelPorts& k) {
         k.model.drivers = {"lp"};
         RemoveBefore(k, PpdevRequest::Claim, 2);
       }},
      {"during the wait for another holder",
       [](EmulatedKernelPorts& k) {
         HeldByAnotherProgram(k);
         k.model.removedAt = 2 * kSecond;
       }},
      // The holder came in between the look and the claim, which sleeps in
      // the kernel until its wake-up; the removal meanwhile leaves it asleep.
      {"at the reopen after a claim woken in the kernel",
       [](EmulatedKernelPorts& k) {
         HeldByAnotherProgram(k);
         k.model.holderClaimsAtLook = 1;
         k.model.removedAt = kClaimWakeNanoseconds / 2;
       }},
      {"during a job", [](EmulatedKernelPorts& k) { RemoveBefore(k, PpdevRequest::ReadStatus, 10); }},
  };
  for (const Removal& removal : removals) {
    SCOPED_TRACE(removal.moment);
    screen = FakeScreen{};
    EmulatedKernelPorts kernel;
    kernel.model.capabilities = kRawIoGranted;  // even as root: a port gone is not reached directly
    PortNotes notes;
    LinuxPrinterPorts ports(kernel, notes);
    ports.Table();
    removal.arrange(kernel);
    int statusReads = 0;
    EndOfRun end = EndOf([&] {
      WriteAt(ports, kControl, 0x04);
      for (; statusReads < 100; ++statusReads) ReadAt(ports, kStatus);
    });
    ports.Release();

    EXPECT_EQ(end.code, ENODEV) << end.errors;
    EXPECT_TRUE(end.errors.ends_with(kGone)) << end.errors;
    EXPECT_EQ(end.errors.find("modprobe"), std::string::npos) << end.errors;
    EXPECT_NE(screen.output.find("Runtime error 019"), std::string::npos) << screen.output;
    EXPECT_LE(kernel.now - kernel.model.removedAt, kClaimWakeNanoseconds) << kernel.now;
    EXPECT_LT(statusReads, 100);
    EXPECT_TRUE(kernel.CallsWith("ioperm").empty());
    EXPECT_TRUE(kernel.AllLetGo());
  }
}

}  // namespace
