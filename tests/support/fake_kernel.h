#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/kernel_seam.h"
#include "platform/linux/parport_table.h"

// Stands in for the kernel behind a printer port: /proc entries for the
// ports the machine has, /dev/parportN with ppdev's rules (requests need a
// claim, an exclusive claim fails while another driver has the port) and
// direct port access. Every call is recorded as one line of text, e.g.
// "open /dev/parport0 = 3", "ioctl 3 PPWDATA 5Ah", "ioctl 3 PPRSTATUS = 7Fh",
// "ioctl 3 PPCLAIM = EINTR", "outb 037Ah 14h", "close 3", "stat /dev/parport1",
// "capset effective 2h permitted 2h inheritable 0h".
// parport0 of the machine a FakeKernel has unless a test says otherwise.
inline constexpr uint16_t kParport0Base = 0x378;
inline constexpr uint16_t kData = kParport0Base, kStatus = kParport0Base + 1, kControl = kParport0Base + 2;
// A second on the fake clock, which counts nanoseconds.
inline constexpr uint64_t kSecond = 1000000000;

class FakeKernel : public KernelPorts {
 public:
  // Base addresses of parport0 to parport2; 0: the machine has no such port.
  explicit FakeKernel(PortBaseTable parports = {kParport0Base, 0, 0});

  // The machine, as a test sets it up.
  bool parportLoaded = true;       // /proc/sys/dev/parport exists
  bool ppdevLoaded = true;         // /dev/parportN exists for each port
  bool otherDriverOnPort = false;  // lp registered: exclusive access refused
  std::string otherDriver = "lp";  // its name in devices/
  // Another program holds the port until then (on the fake clock): a shared
  // claim waits for it, unless a signal comes first; an exclusive one is
  // refused, as the holder is registered. devices/active names it (holder)
  // from holderShownFrom on: before, it came in between a look and a claim.
  uint64_t portHeldUntil = 0;
  std::string holder = "lp";
  uint64_t holderShownFrom = 0;
  // Signals that come while a claim or a sleep waits, at these times: each
  // interrupts the claim (EINTR) or ends the sleep after its action ran (a
  // break handler noting it, say).
  std::map<uint64_t, std::function<void()>> signalsAt;
  // Runs when a claim starts to wait, in the kernel or in a sleep.
  std::function<void()> claimWaits;
  // The kernel removes parport0 (its adapter unplugged) from then on, as
  // Debian's kernel shows it: its /dev/parport0, base-addr and
  // devices/active are gone, a device registered before keeps the kernel's
  // dead operations (nothing fails, reads give 0, writes vanish), a claim
  // that would register a new one is refused (ENXIO).
  uint64_t portRemovedAt = UINT64_MAX;
  void RemovePort() { portRemovedAt = now; }
  // Runs before each ppdev request is served.
  std::function<void(PpdevRequest)> beforeRequest;
  std::map<std::string, int> openErrors;    // path -> error number
  std::map<PpdevRequest, int> ioctlErrors;  // request -> error number, every time
  int iopermError = EPERM;                  // 0: direct access granted
  bool iopermNeedsRawIo = false;            // as the kernel: only while CAP_SYS_RAWIO is effective
  std::set<std::string> missingFiles;       // /proc entries that cannot be read
  std::map<std::string, int> fileErrors;    // /proc entry -> error number of its read
  std::map<std::string, std::string> fileTexts;  // a /proc entry's text in place of the kernel's
  CapabilitySets capabilities;              // an ordinary user's: none
  int capsetError = 0;
  int capsetsBeforeError = 0;  // capsets that still succeed before capsetError
  // I/O registers beside the ports' three (an ECR, say): address -> value,
  // read and written by direct access.
  std::map<uint16_t, uint8_t> otherRegisters;
  // What the status lines show; no box: every pin high.
  std::function<uint8_t()> status = [] { return uint8_t{0x7F}; };
  uint64_t clockStep = 100;  // nanoseconds per clock query
  // What hangs on the connector sees every value that reaches a port
  // register (through ppdev the control register's four line bits only).
  std::function<void(PortRegister, uint8_t)> portWritten;

  // What the program did.
  std::vector<std::string> calls;
  uint8_t dataLines = 0;
  uint8_t controlRegister = 0;  // through ppdev only its four line bits are written
  uint64_t now = 0;          // the monotonic clock, nanoseconds
  uint64_t alarmAt = 0;      // when an armed InterruptEvery fires next; 0: none
  uint64_t alarmEvery = 0;
  // Descriptors still open, ports still claimed, port ranges still granted.
  size_t OpenDescriptors() const { return descriptors_.size(); }
  bool AnyClaimed() const;
  bool DirectAccessHeld() const { return !granted_.empty(); }
  bool AllLetGo() const { return OpenDescriptors() == 0 && !AnyClaimed() && !DirectAccessHeld(); }
  // The calls of one kind, e.g. "PPWCONTROL" or "outb".
  std::vector<std::string> CallsWith(const std::string& word) const;
  // Every call but the reads of files (the port table, a port's holders).
  std::vector<std::string> CallsButReads() const;
  // parportN as a USB adapter shows it: listed, base-addr 0, its device there.
  void ListWithoutAddress(int parport);

  OpenedFile Open(const std::string& path) override;
  void Close(int descriptor) override;
  int Ioctl(int descriptor, PpdevRequest request, uint8_t& byte) override;
  FileText ReadFile(const std::string& path) override;
  // A port's devices/: active, the other driver, the holder, and a ppdev
  // device registered (one entry for all), which beside lp the kernel does
  // not list.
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
  struct Device {
    int parport;
    bool exclusive = false;
    bool registered = false;  // by its first claim
    bool claimed = false;
  };
  bool Removed(int parport) const { return parport == 0 && now >= portRemovedAt; }
  int Answer(const std::string& call, int error);
  int Serve(Device& device, PpdevRequest request, uint8_t& byte);
  int WaitForThePort();
  bool SignalBefore(uint64_t moment);
  std::string ActiveDevice(int parport) const;
  bool Listed(int parport) const;
  bool Granted(uint16_t address) const;
  void Reach(PortRegister reg, uint8_t value);

  PortBaseTable parports_;
  std::map<int, Device> descriptors_;
  std::set<uint16_t> granted_;
  int nextDescriptor_ = 3;
};

std::string ErrorName(int error);
