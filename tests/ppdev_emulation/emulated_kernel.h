#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kernel_host.h"
#include "platform/linux/kernel_seam.h"
#include "request_log.h"

// A ppdev request's name as linux/ppdev.h gives it (PPCLAIM); null for one
// the model does not know.
const char* PpdevRequestName(unsigned long request);

// The kernel's printer-port drivers as a program meets them through
// /dev/parportN, /proc/sys/dev/parport, ioperm and capset, over the host's
// ports (parport0 to parport2). It answers as parport_pc and ppdev do:
// - open registers nothing; the first PPCLAIM registers the device, and
//   exclusively after PPEXCL. An exclusive registration beside any other
//   device, and any registration beside an exclusive one, fails with ENXIO.
// - A claim restores the claimer's own control state (0Ch at the first claim),
//   then enables the interrupt: the port has an interrupt line, as ACPI
//   reports a PC's port, so the register holds 1Ch; a release saves the
//   state; close releases a claim left.
// - PPWCONTROL writes the four control lines of the soft copy, and bit 5 in
//   it turns the data lines to input; PPRCONTROL answers the soft copy's four
//   lines; PPRSTATUS and PPRDATA read the registers; all of these want the
//   port claimed (EINVAL).
// - devices/active names the device that has the port claimed ("ppdev0"
//   for a ppdev user of parport0, whoever it is; "lp" while lp prints),
//   else "none".
// - devices/ lists active and one entry per registered device: "lp" for the
//   printer driver, "ppdev0" for ppdev users of parport0 (one entry however
//   many), and none for a ppdev device beside lp, as Debian's kernel lists
//   them.
// - A claim that waits holds ppdev's one lock: another program's claim that
//   waits holds up the program's next request as long.
// - A port that goes away gets the kernel's dead operations for a device
//   registered before: reads give 0, writes vanish, no request fails; a
//   claim that would register a new device is refused (ENXIO). Its device
//   node, base-addr and devices/active are gone at once (on the real kernel
//   its directory stays, with devices/ppdevN, while a device is registered).
// - ioperm wants CAP_SYS_RAWIO in the effective set (EPERM); capset lets the
//   permitted set shrink only and keeps the effective one within it.
// Not modelled, as Debian's kernel shows them in the virtual machine
// (tests/vm):
// - The table's irq, dma and modes; base-addr's second number is the ECP
//   registers' address (base + 400h), where a port without them, QEMU's,
//   shows 0.
// - Status bits 2 to 0 are the host's; the kernel passes the register on as
//   the port gives it, and QEMU's port clears bit 0.
// - No port request of ppdev gives EIO; failsFromAccess stands for a failing
//   port all the same.
class EmulatedKernel {
 public:
  EmulatedKernel(KernelHost& host, RequestLog& log);
  // The same kernel on another host, for a machine moved as a whole.
  void MoveTo(KernelHost& host, RequestLog& log);

  // The machine, as a scenario or a test sets it up. Times are nanoseconds
  // from the kernel's start; every port has the same other users.
  bool parportLoaded = true;  // /proc/sys/dev/parport exists
  bool ppdevLoaded = true;    // /dev/parportN exists for each port listed
  // The ports' I/O addresses; 0: not listed, unless its base-addr text is given.
  std::array<uint16_t, 3> bases = {0x378, 0x278, 0x3BC};
  std::vector<std::string> drivers;  // kernel drivers registered for each port: "lp", "plip"
  bool otherProgram = false;         // another program's ppdev device registered
  bool otherExclusive = false;       // ... and exclusively
  // Who of them has each port claimed: "" no one, a driver's name, or
  // "ppdev" for the other program's device (named ppdevN after the port).
  std::string holder;
  uint64_t holdsFor = KernelHost::kForever;  // from its claim on
  unsigned holderClaimsAtLook = 0;  // 0: from the start; n: right after the program's nth look
  bool holderAwayAtLooks = false;   // each look finds it let go a moment, each claim holding
  // Another program's claim waits so long from the program's nth port access on.
  unsigned long otherClaimWaitsAtAccess = 0;
  uint64_t otherClaimWaitsFor = 0;
  // Faults: a request fails with EIO from the nth port access on; the ports
  // go away at the nth access or at a moment.
  unsigned long failsFromAccess = 0;
  unsigned long removedAtAccess = 0;
  uint64_t removedAt = KernelHost::kForever;
  std::map<int, int> openErrors;            // parport -> error of opening its device
  std::map<unsigned long, int> requestErrors;  // ioctl request -> error, every time
  std::map<std::string, int> fileErrors;    // table path -> error of reading or listing it
  std::map<std::string, std::string> fileTexts;  // table path -> its text in place of the kernel's
  CapabilitySets capabilities;              // an ordinary user's: none
  int capsetError = 0;
  int capsetsBeforeError = 0;               // capsets that still succeed before capsetError
  std::map<uint16_t, uint8_t> otherRegisters;  // I/O registers beside the ports' (an ECR)

  // The ports go away now.
  void Remove();
  // parportN as a USB adapter shows it: listed, base-addr 0, its device there.
  void ListWithoutAddress(int parport);

  // 0, or the error of opening /dev/parport<parport>. The device is the
  // descriptor the open gives.
  int OpenDevice(int parport, int device);
  bool IsDevice(int device) const { return devices_.count(device) != 0; }
  void CloseDevice(int device);
  // 0, or the error ppdev's ioctl gives.
  int Ioctl(int device, unsigned long request, void* argument);
  // /proc/sys/dev/parport/parport<n>/base-addr, or nothing when it is missing.
  std::optional<std::string> BaseAddrText(int parport);
  // /proc/sys/dev/parport/parport<n>/devices/active, or nothing when it is missing.
  std::optional<std::string> ActiveText(int parport);
  // The names in /proc/sys/dev/parport/parport<n>/devices, or nothing when it is missing.
  std::optional<std::vector<std::string>> DevicesEntries(int parport);
  // 0 when the node /dev/parport<n> exists, else ENOENT.
  int DeviceNodeError(int parport) const;
  // 0 when /proc/sys/dev/parport (no parport) or its parport<n> exists.
  int TableDirectoryError(std::optional<int> parport) const;
  bool Listed(int parport) const;

  int Ioperm(unsigned long from, unsigned long count, bool on);
  bool Granted(uint16_t address) const { return granted_.count(address) != 0; }
  uint8_t Inb(uint16_t address);
  void Outb(uint16_t address, uint8_t value);
  int GetCapabilities(CapabilitySets& sets) const;
  int SetCapabilities(const CapabilitySets& sets);

  // The control register as the port holds it.
  uint8_t ControlRegister(int parport) { return ReadHardware(parport, 2); }
  // Descriptors still open, ports still claimed, port ranges still granted.
  size_t OpenDevices() const { return devices_.size(); }
  bool AnyClaimed() const;
  bool DirectAccessHeld() const { return !granted_.empty(); }
  uint64_t SinceStart() const { return host_->Now() - start_; }

 private:
  struct Port {
    uint8_t ctr = 0x0C;  // parport_pc's soft copy of the control register
    uint8_t data = 0;    // the data register as last written
    int ours = 0;        // the program's registered devices
    bool exclusive = false;  // one of them registered exclusively
  };
  struct Device {  // ppdev's state of one open
    int parport;
    bool exclusive = false;  // PPEXCL asked
    bool registered = false;
    bool claimed = false;
    uint8_t savedCtr = 0x0C;  // the device's own control state
  };

  bool Removed() const;
  int Devices(const Port& port) const;
  bool OtherHolds();
  int Register(Device& device);
  int Claim(Device& device);
  void CountAccess();
  void Release(Device& device);
  int PortRequest(Device& device, unsigned long request, void* argument);
  void FrobControl(int parport, uint8_t mask, uint8_t value);
  void WriteHardware(int parport, int offset, uint8_t value);
  uint8_t ReadHardware(int parport, int offset);
  std::optional<int> PortOf(uint16_t address, int& offset) const;

  KernelHost* host_;
  RequestLog* log_;
  uint64_t start_;
  std::array<Port, 3> ports_;
  std::map<int, Device> devices_;
  std::set<uint16_t> granted_;
  unsigned long portAccesses_ = 0;
  unsigned looks_ = 0;            // at devices/active
  uint64_t holderClaimedAt_ = 0;  // since the start
  bool holderLetGo_ = false;
  bool removed_ = false;
};
