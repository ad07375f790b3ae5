#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/linux/real_clock.h"
#include "platform/pc/port_io.h"
#include "workbench/card_8255.h"
#include "workbench/chip_file.h"
#include "workbench/eprom.h"
#include "workbench/interface_box.h"
#include "workbench/options.h"
#include "workbench/pin_dump.h"
#include "workbench/printer_port.h"
#include "workbench/sim_clock.h"
#include "workbench/stats.h"
#include "workbench/trace.h"

// The simulated PC's printer ports 1 to 3, the interface box on one of them,
// the programmer card in one of its slots and the EPROM on the card.
class Workbench : public PrinterPortBackend, public PortObserver {
 public:
  static constexpr PortBaseTable kPortBases = {0x378, 0x278, 0x3BC};

  // Opens the chip file, the trace and the pin dump; refuses the run when one
  // cannot be had.
  explicit Workbench(const WorkbenchOptions& options);

  PortBaseTable Table() override { return kPortBases; }
  uint8_t Read(int index, PortRegister reg) override;
  void Write(int index, PortRegister reg, uint8_t value) override;
  void Release() override { chipFile_.Close(); }  // the run's cells are in the file

  // Every port access of the run, the interrupt controller's included: it
  // takes 1 us of simulated time and goes into the trace. A write is heard
  // before it takes effect; the pins it changes go into the pin dump at the
  // time the access began.
  void ObservePortAccess(PortDirection direction, uint16_t address, uint8_t value) override {
    accessBegan_ = clock_.Now();
    if (trace_.IsOpen()) trace_.Access(accessBegan_, direction, address, value);
    clock_.Advance(kMicrosecondsPerAccess);
    ++portAccesses_;
  }
  // The trace's last line and the pin dump's end; closes both.
  void EndTrace(uint8_t interruptMask, bool vectorIsDefault);

  SimClock& SimulatedClock() { return clock_; }
  Eprom& Chip() { return eprom_; }
  WorkbenchStats Stats() const;

 private:
  static constexpr uint64_t kMicrosecondsPerAccess = 1;
  BoxPins PinsOfBox();
  std::unique_ptr<RealClock> realClock_;
  SimClock clock_;
  ChipFile chipFile_;
  Eprom eprom_;
  Card8255 card_;
  InterfaceBox box_;
  std::array<PrinterPort, kPrinterPorts> ports_;
  int boxPort_;  // index into ports_
  PortTrace trace_;
  PinDump pins_;
  uint64_t accessBegan_ = 0;
  uint64_t portAccesses_ = 0;
};
