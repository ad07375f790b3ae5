#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/kernel_seam.h"
#include "platform/linux/parport_table.h"
#include "platform/linux/raw_io_capability.h"
#include "platform/pc/printer_port_registers.h"
#include "ppdev_emulation/emulated_kernel.h"
#include "ppdev_emulation/kernel_host.h"
#include "ppdev_emulation/request_log.h"

// parport0 of the machine an EmulatedKernelPorts has unless a test says otherwise.
inline constexpr uint16_t kParport0Base = 0x378;
inline constexpr uint16_t kData = kParport0Base, kStatus = kParport0Base + 1, kControl = kParport0Base + 2;
// A second on the test's clock, which counts nanoseconds.
inline constexpr uint64_t kSecond = 1000000000;
// CAP_SYS_RAWIO effective and permitted, as a program run by root has it:
// the kernel grants ioperm only then.
inline constexpr uint64_t kRawIoBit = uint64_t{1} << kRawIoCapability;
inline constexpr CapabilitySets kRawIoGranted = {kRawIoBit, kRawIoBit, 0};

// The stand-in's kernel (model: its ppdev, parport and /proc) behind the
// kernel seam, in the test's process and on the test's clock: what hangs on
// the ports, the signals that come and the clock are the test's. Every call
// is recorded as one line of text, e.g. "open /dev/parport0 = 3",
// "ioctl 3 PPWDATA 5Ah", "ioctl 3 PPRSTATUS = 7Fh", "ioctl 3 PPCLAIM = EINTR",
// "outb 037Ah 14h", "close 3", "stat /dev/parport1",
// "capset effective 2h permitted 2h inheritable 0h"; "wake-up" when an
// armed interrupt ends a wait in the kernel.
class EmulatedKernelPorts : public KernelPorts, private KernelHost {
 public:
  // Base addresses of parport0 to parport2; 0: the machine has no such port.
  explicit EmulatedKernelPorts(PortBaseTable parports = {kParport0Base, 0, 0});
  EmulatedKernelPorts(EmulatedKernelPorts&& other);
  EmulatedKernelPorts& operator=(EmulatedKernelPorts&& other);

  // Signals that come while a claim or a sleep waits, at these times: each
  // interrupts the claim (EINTR) or ends the sleep after its action ran (a
  // break handler noting it, say).
  std::map<uint64_t, std::function<void()>> signalsAt;
  // Runs when a claim starts to wait, in the kernel or in a sleep.
  std::function<void()> claimWaits;
  // Runs before each ppdev request is served.
  std::function<void(PpdevRequest)> beforeRequest;
  // What the status lines show; no box: every pin high.
  std::function<uint8_t()> status = [] { return uint8_t{0x7F}; };
  // What hangs on the connector sees every value that reaches a port register.
  std::function<void(PortRegister, uint8_t)> portWritten;
  uint64_t clockStep = 100;  // nanoseconds per clock query

  // What the program did.
  std::vector<std::string> calls;
  uint64_t now = 0;        // the monotonic clock, nanoseconds
  uint64_t alarmAt = 0;    // when an armed InterruptEvery fires next; 0: none
  uint64_t alarmEvery = 0;
  bool AllLetGo() const;
  size_t OpenDescriptors() const { return model.OpenDevices(); }
  // The calls of one kind, e.g. "PPWCONTROL" or "outb".
  std::vector<std::string> CallsWith(const std::string& word) const;
  // Every call but the reads of files (the port table, a port's holders).
  std::vector<std::string> CallsButReads() const;

  OpenedFile Open(const std::string& path) override;
  void Close(int descriptor) override;
  int Ioctl(int descriptor, PpdevRequest request, uint8_t& byte) override;
  FileText ReadFile(const std::string& path) override;
  DirectoryEntries ListDirectory(const std::string& path) override;
  int Stat(const std::string& path) override;
  int Ioperm(uint16_t first, unsigned count, bool on) override;
  uint8_t Inb(uint16_t address) override;
  void Outb(uint16_t address, uint8_t value) override;
  uint64_t MonotonicNanoseconds() override;
  void InterruptEvery(uint64_t nanoseconds) override;
  void Sleep(uint64_t nanoseconds) override;
  int GetCapabilities(CapabilitySets& sets) override;
  int SetCapabilities(const CapabilitySets& sets) override;

 private:
  // The host the model runs on.
  uint64_t Now() override { return now; }
  int SleepUntil(uint64_t moment) override;
  void SleepThrough(uint64_t nanoseconds) override { now += nanoseconds; }
  uint8_t ReadRegister(int parport, int offset) override;
  void WriteRegister(int parport, int offset, uint8_t value) override;

  int Answer(const std::string& call, int error);
  bool SignalBefore(uint64_t moment);

  RequestLog log_;  // without a file: the calls above are the record
  uint8_t dataLines_ = 0;
  uint8_t controlRegister_ = 0;
  int nextDescriptor_ = 3;

 public:
  // The kernel's machine, as a test sets it up (see emulated_kernel.h); made
  // last, on the host above.
  EmulatedKernel model{*this, log_};
};
