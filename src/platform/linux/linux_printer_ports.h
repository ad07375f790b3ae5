#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/linux/direct_port.h"
#include "platform/linux/kernel_seam.h"
#include "platform/linux/parport_table.h"
#include "platform/linux/ppdev_port.h"
#include "platform/linux/pulse_watch.h"
#include "platform/pc/port_events.h"
#include "platform/pc/port_io.h"

// The printer ports of a Linux machine: the table from /proc, each port
// opened at its first access through ppdev, or by direct port access where
// ppdev has no device for it and the process may touch I/O ports. A port the
// kernel drives without an I/O address (a USB adapter, base-addr 0) is
// reached through its ppdev device only, under a stand-in address.
// CAP_SYS_RAWIO is effective only for the ioperm call and given up once a
// port is had. The card's programming pulses are timed (Pulses), and those
// that lasted too long named at the end of the run.
class LinuxPrinterPorts : public PrinterPortBackend {
 public:
  // What the operator is to hear of the ports goes to the listener.
  LinuxPrinterPorts(KernelPorts& kernel, PortEventListener& listener)
      : kernel_(kernel), listener_(listener) {}

  PortBaseTable Table() override;
  std::string MissingReason(int index) override;
  void Open(int index) override;
  uint8_t Read(int index, PortRegister reg) override;
  void Write(int index, PortRegister reg, uint8_t value) override;
  void Release() override;
  void Start() override;
  // Times the card's programming pulses: the program's main sets it as the
  // pulse observer.
  PulseObserver& Pulses() { return pulses_; }

 private:
  // A port whose opening failed: that failure ends the run, and the exit
  // chain's last accesses to it neither try again nor report again.
  struct Unopenable {};
  using OpenPort = std::variant<std::monostate, Unopenable, PpdevPort, DirectPort>;
  OpenPort& Opened(int parport);
  OpenPort OpenPortOf(int parport);
  OpenPort ThroughPpdev(int parport, int descriptor);
  std::optional<DirectPort> GrantDirect(int parport);
  std::optional<uint16_t> EcrOf(int parport);
  std::optional<PulsesStretched> StretchedPulses() const;
  void ReadTable();

  KernelPorts& kernel_;
  PortEventListener& listener_;
  std::optional<PortBaseTable> table_;
  std::array<ParportEntry, kPrinterPorts> entries_;
  std::array<int, kPrinterPorts> deviceErrors_{};  // of looking up /dev/parportN, base 0 only
  std::array<OpenPort, kPrinterPorts> ports_;
  PulseWatch pulses_{kernel_};
};
