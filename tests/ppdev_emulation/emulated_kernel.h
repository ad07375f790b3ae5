#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "request_log.h"
#include "scenario.h"
#include "workbench/workbench.h"

// The kernel's printer-port drivers as a program meets them through
// /dev/parportN, /proc/sys/dev/parport and ioperm, over the workbench's ports
// 378h, 278h and 3BCh (parport0 to parport2). It answers as parport_pc and
// ppdev do:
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
//   for a ppdev user of parport0, whoever it is), else "none".
// - devices/ lists active and one entry per registered device: "lp" for the
//   printer driver, "ppdev0" for ppdev users of parport0 (one entry however
//   many), and none for a ppdev device beside lp, as Debian's kernel lists
//   them.
// - A claim that waits holds ppdev's one lock: another program's claim that
//   waits (ClaimWaits) holds up the program's next request as long.
// - A port that goes away (Removed, RemovedWhileHeld) gets the kernel's dead
//   operations for a device registered before: reads give 0, writes vanish,
//   no request fails; a claim that would register a new device is refused
//   (ENXIO). Its device node, base-addr and devices/active are gone at once
//   (on the real kernel its directory stays, with devices/ppdevN, while a
//   device is registered).
// - ioperm is refused (EPERM), as for a user without CAP_SYS_RAWIO: a port
//   instruction cannot be caught, so direct access is never granted.
// Not modelled, as Debian's kernel shows them in the virtual machine
// (tests/vm):
// - The table's irq, dma and modes; base-addr's second number is the ECP
//   registers' address (base + 400h), where a port without them, QEMU's,
//   shows 0.
// - Status bits 2 to 0 are the workbench's (0); the kernel passes the
//   register on as the port gives it, and QEMU's port clears bit 0.
// - No port request of ppdev gives EIO; io-error stands for a failing port
//   all the same.
class EmulatedKernel {
 public:
  EmulatedKernel(const Scenario& scenario, RequestLog& log);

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
  int Ioperm(unsigned long from, unsigned long count, bool on);
  // The control register as the port holds it.
  uint8_t ControlRegister(int parport) { return ReadHardware(parport, 2); }

 private:
  bool HasPort(int parport) const;
  bool Removed(int parport) const;
  struct Port {
    uint8_t ctr = 0x0C;        // parport_pc's soft copy of the control register
    uint8_t data = 0;          // the data register as last written
    int devices = 0;           // registered devices, other programs' included
    bool printerDriver = false;  // lp among them
    bool otherProgram = false;   // another program's ppdev device among them
    bool exclusive = false;    // one of them registered exclusively
    bool otherHolds = false;   // another program has it claimed
    bool removed = false;      // gone, with the kernel's dead operations
  };
  struct Device {              // ppdev's state of one open
    int parport;
    bool exclusive = false;    // PPEXCL asked
    bool registered = false;
    bool claimed = false;
    uint8_t savedCtr = 0x0C;   // the device's own control state
  };

  int Register(Device& device);
  int Claim(Device& device);
  int WaitForTheOtherHolder();
  bool OtherHolds(Port& port);
  void CountAccess();
  void Release(Device& device);
  int PortRequest(Device& device, unsigned long request, void* argument);
  void FrobControl(int parport, uint8_t mask, uint8_t value);
  void WriteHardware(int parport, int offset, uint8_t value);
  uint8_t ReadHardware(int parport, int offset);
  void CatchUpClock();

  Scenario scenario_;
  RequestLog& log_;
  std::unique_ptr<Workbench> bench_;
  uint64_t startNanoseconds_;
  std::array<Port, 3> ports_;
  std::map<int, Device> devices_;
  unsigned long portAccesses_ = 0;
  std::optional<uint64_t> otherReleasesAt_;  // nanoseconds; for ClaimBlocks, ClaimRace
  std::optional<uint64_t> removedAt_;        // nanoseconds; for RemovedWhileHeld
  bool looked_ = false;                       // at devices/active; for ClaimRace
};
