/*
 * Runs the real Linux implementation of the kernel interface against files present on an ordinary
 * system, with no printer port needed. Open returns a descriptor and an error number together,
 * Ioctl returns the error number itself, and ReadFile returns an empty optional on failure.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/kernel_seam.h"

namespace {

// The real seam, on what every Linux machine has: its answers are the
// kernel's own error numbers.
TEST(LinuxKernelTest, OpenGivesTheErrorNumberOfAMissingDevice) {
  OpenedFile opened = LinuxKernel().Open("/dev/kelvaro-no-such-device");
  EXPECT_EQ(opened.descriptor, -1);
  EXPECT_EQ(opened.error, ENOENT);
}

TEST(LinuxKernelTest, APpdevRequestOnAnotherDeviceIsRefusedAsUnsupported) {
  KernelPorts& kernel = LinuxKernel();
  OpenedFile opened = kernel.Open("/dev/null");
  ASSERT_EQ(opened.error, 0);
  uint8_t byte = 0x5A;
  // The descriptor is valid, so the refusal comes from the device: ENOTTY is Linux's answer to a
  // request the driver does not know.
  EXPECT_EQ(kernel.Ioctl(opened.descriptor, PpdevRequest::Exclusive, byte), ENOTTY);
  EXPECT_EQ(kernel.Ioctl(opened.descriptor, PpdevRequest::ReadStatus, byte), ENOTTY);
  EXPECT_EQ(kernel.Ioctl(opened.descriptor, PpdevRequest::DataDirection, byte), ENOTTY);
  kernel.Close(opened.descriptor);
}

TEST(LinuxKernelTest, AFileIsReadWholeAndAMissingOneIsNothing) {
  // Files in /proc report a size of 0, so their text cannot be read by size.
  std::optional<std::string> text = LinuxKernel().ReadFile("/proc/self/status");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->rfind("Name:", 0), 0u);
  EXPECT_FALSE(LinuxKernel().ReadFile("/proc/sys/dev/parport/parport9/base-addr").has_value());
}

TEST(LinuxKernelTest, TheMonotonicClockMovesOn) {
  KernelPorts& kernel = LinuxKernel();
  uint64_t start = kernel.MonotonicNanoseconds();
  // Two readings may be equal on a coarse clock, so the loop waits for a change; a clock standing
  // still would hang here.
  uint64_t later = start;
  while (later == start) later = kernel.MonotonicNanoseconds();
  EXPECT_GT(later, start);
}

}  // namespace
