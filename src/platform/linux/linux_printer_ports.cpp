#include "platform/linux/linux_printer_ports.h"

#include <cstring>

#include "platform/linux/raw_io_capability.h"
#include "platform/run/program_end.h"

namespace {

// Where a port without an I/O address stands in the table: below 100h, among
// the mainboard's own devices, where no printer port can be. Nothing is ever
// sent there; the address only names the port.
uint16_t StandInBase(int parport) { return static_cast<uint16_t>(0x00F0 + 4 * parport); }

bool WithoutAddress(const ParportEntry& entry) { return entry.base == 0; }

// The extended control register stands two above the extended base.
constexpr uint16_t kEcrOffset = 2;

bool HasMode(const std::string& modes, const std::string& mode) {
  size_t at = modes.find(mode);
  return at != std::string::npos && (at == 0 || modes[at - 1] == ',') &&
         (at + mode.size() == modes.size() || modes[at + mode.size()] == ',' ||
          modes[at + mode.size()] == '\n');
}

}  // namespace

PortBaseTable LinuxPrinterPorts::Table() {
  // Read once, so that the table and the ports opened from it agree.
  if (!table_) ReadTable();
  return *table_;
}

void LinuxPrinterPorts::ReadTable() {
  table_.emplace();
  for (int parport = 0; parport < kPrinterPorts; ++parport) {
    entries_[parport] = ReadParportEntry(kernel_, parport);
    (*table_)[parport] = entries_[parport].base.value_or(0);
    if (!WithoutAddress(entries_[parport])) continue;
    deviceErrors_[parport] = kernel_.Stat(PpdevPath(parport));
    if (deviceErrors_[parport] == 0) (*table_)[parport] = StandInBase(parport);
  }
}

std::string LinuxPrinterPorts::MissingReason(int index) {
  if (index < 0 || index >= kPrinterPorts || Table()[index] != 0) return {};
  if (!WithoutAddress(entries_[index])) return ParportAbsence(kernel_, index, entries_[index]);
  return ParportBaseFile(index) + " is 0, a port without an I/O address, reached only through " +
         PpdevPath(index) + ", which is missing (" + std::strerror(deviceErrors_[index]) +
         "); sudo modprobe ppdev loads its driver";
}

void LinuxPrinterPorts::Open(int index) { Opened(index); }

LinuxPrinterPorts::OpenPort& LinuxPrinterPorts::Opened(int parport) {
  OpenPort& port = ports_[parport];
  if (std::holds_alternative<std::monostate>(port)) {
    if (!table_) ReadTable();  // the port's entry is needed to open it
    port = Unopenable{};  // until it opens
    port = OpenPortOf(parport);
  }
  return port;
}

LinuxPrinterPorts::OpenPort LinuxPrinterPorts::OpenPortOf(int parport) {
  listener_.HearPortEvent(PortClaimMayWait{});
  OpenedFile opened = kernel_.Open(PpdevPath(parport));
  if (opened.error == 0) return ThroughPpdev(parport, opened.descriptor);
  if (PpdevMissing(opened.error)) {
    // Removed since the table was read: nothing is there to reach directly.
    if (PortGone(kernel_, parport)) PortWentAway(parport);
    if (!WithoutAddress(entries_[parport]))
      if (std::optional<DirectPort> direct = GrantDirect(parport)) return *direct;
  }
  PpdevOpenFailed(parport, opened.error);
}

// ppdev needs no capability at all.
LinuxPrinterPorts::OpenPort LinuxPrinterPorts::ThroughPpdev(int parport, int descriptor) {
  if (int error = GiveUpRawIo(kernel_)) {
    kernel_.Close(descriptor);
    IoError(error, "cannot give up CAP_SYS_RAWIO after opening " + PpdevPath(parport));
  }
  return PpdevPort(kernel_, listener_, parport, descriptor);
}

// CAP_SYS_RAWIO is effective for the ioperm calls alone and given up right
// after them, granted or not: the port's registers (three, and its ECR where
// it has one) are all the run needs. A raise that fails leaves ioperm to
// refuse. The kernel's claim does not bind the processor's port
// instructions: stderr says so.
std::optional<DirectPort> LinuxPrinterPorts::GrantDirect(int parport) {
  std::optional<uint16_t> ecr = EcrOf(parport);
  RaiseRawIo(kernel_);
  std::optional<DirectPort> direct = DirectPort::Grant(kernel_, Table()[parport], ecr);
  if (int error = GiveUpRawIo(kernel_)) {
    if (direct) direct->Release();
    IoError(error, "cannot give up CAP_SYS_RAWIO after direct access to printer port " +
                       std::to_string(parport + 1));
  }
  if (direct) listener_.HearPortEvent(PortReachedDirectly{parport + 1, PpdevPath(parport)});
  return direct;
}

void LinuxPrinterPorts::Start() {
  if (int error = LowerRawIo(kernel_)) IoError(error, "cannot lower CAP_SYS_RAWIO at the start");
}

// A port with extended registers (ECP in its modes) has an ECR, whose mode
// another driver may have left in EPP, ECP or FIFO.
std::optional<uint16_t> LinuxPrinterPorts::EcrOf(int parport) {
  std::optional<uint16_t> extended = entries_[parport].extendedBase;
  if (!extended || *extended == 0) return std::nullopt;
  FileText modes = kernel_.ReadFile(ParportModesFile(parport));
  if (modes.error != 0 || !HasMode(modes.text, "ECP")) return std::nullopt;
  return static_cast<uint16_t>(*extended + kEcrOffset);
}

uint8_t LinuxPrinterPorts::Read(int index, PortRegister reg) {
  OpenPort& port = Opened(index);
  if (PpdevPort* ppdev = std::get_if<PpdevPort>(&port)) return ppdev->Read(reg);
  if (DirectPort* direct = std::get_if<DirectPort>(&port)) return direct->Read(reg);
  return 0xFF;  // nothing answers on a port never opened
}

void LinuxPrinterPorts::Write(int index, PortRegister reg, uint8_t value) {
  OpenPort& port = Opened(index);
  if (PpdevPort* ppdev = std::get_if<PpdevPort>(&port)) ppdev->Write(reg, value);
  if (DirectPort* direct = std::get_if<DirectPort>(&port)) direct->Write(reg, value);
}

// With the likely cause: the first port through ppdev that is shared, or an
// adapter's, else the machine.
std::optional<PulsesStretched> LinuxPrinterPorts::StretchedPulses() const {
  for (int parport = 0; parport < kPrinterPorts; ++parport) {
    const PpdevPort* ppdev = std::get_if<PpdevPort>(&ports_[parport]);
    if (ppdev == nullptr) continue;
    if (ppdev->Shared()) return pulses_.Stretched(PulseCause::SharedPortWait, PpdevPath(parport));
    if (WithoutAddress(entries_[parport]))
      return pulses_.Stretched(PulseCause::AdapterRequests, PpdevPath(parport));
  }
  return pulses_.Stretched(PulseCause::LateMachine, "");
}

// The stretched pulses are told at every end.
void LinuxPrinterPorts::Release() {
  if (std::optional<PulsesStretched> stretched = StretchedPulses())
    listener_.HearPortEvent(*stretched);
  pulses_.Forget();
  for (OpenPort& port : ports_) {
    if (PpdevPort* ppdev = std::get_if<PpdevPort>(&port)) ppdev->Release();
    if (DirectPort* direct = std::get_if<DirectPort>(&port)) direct->Release();
    port = std::monostate{};
  }
}
