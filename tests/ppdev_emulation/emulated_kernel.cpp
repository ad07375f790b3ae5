#include "emulated_kernel.h"

#include <linux/ioctl.h>
#include <linux/ppdev.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/run/program_end.h"
#include "workbench/options.h"

namespace {

constexpr uint8_t kControlLines = 0x0F;  // Strobe, AutoFeed, Init, Select In
constexpr uint8_t kInterruptEnable = 0x10;
constexpr uint8_t kDataInput = 0x20;
// parport_pc's writable control bits on a bidirectional port with an
// interrupt line (as ACPI reports a PC's port): all of them.
constexpr uint8_t kWritableControl = 0xFF;
constexpr int kDataOffset = 0, kStatusOffset = 1, kControlOffset = 2;
constexpr uint8_t kUndrivenLines = 0xFF;

uint64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// Sleeps until the moment; EINTR when a signal handler ran first.
int SleepUntil(uint64_t moment) {
  for (uint64_t now = MonotonicNanoseconds(); now < moment; now = MonotonicNanoseconds()) {
    uint64_t left = moment - now;
    timespec wait{static_cast<time_t>(left / 1000000000u), static_cast<long>(left % 1000000000u)};
    if (nanosleep(&wait, nullptr) != 0 && errno == EINTR) return EINTR;
  }
  return 0;
}

int SleepUntilSignal() {
  for (;;) {
    timespec second{1, 0};
    if (nanosleep(&second, nullptr) != 0 && errno == EINTR) return EINTR;
  }
}

// As mutex_lock: no signal ends the wait.
void SleepThrough(uint64_t nanoseconds) {
  for (uint64_t end = MonotonicNanoseconds() + nanoseconds; SleepUntil(end) == EINTR;) {
  }
}

constexpr uint64_t kNanosecondsPerMillisecond = 1000000;

std::unique_ptr<Workbench> BuildWorkbench(const std::vector<std::string>& options) {
  std::vector<const char*> argv = {"ppdev-emulation"};
  for (const std::string& option : options) argv.push_back(option.c_str());
  try {
    WorkbenchCommandLine line = ParseWorkbenchOptions(static_cast<int>(argv.size()), argv.data(), "");
    if (!line.programArguments.empty() || !line.options.traceFile.empty() || line.options.stats ||
        line.options.realTime) {
      std::fputs("ppdev emulation: KELVARO_PPDEV_WORKBENCH takes the workbench's options only;"
                 " the log stands for --trace\n", stderr);
      std::_Exit(121);
    }
    return std::make_unique<Workbench>(line.options);
  } catch (const ProgramEnd&) {  // the refusal is on stderr
    std::_Exit(121);
  }
}

const char* RequestName(unsigned long request) {
  switch (request) {
    case PPWDATA: return "PPWDATA";
    case PPRDATA: return "PPRDATA";
    case PPRSTATUS: return "PPRSTATUS";
    case PPWCONTROL: return "PPWCONTROL";
    case PPRCONTROL: return "PPRCONTROL";
    default: return nullptr;
  }
}

}  // namespace

EmulatedKernel::EmulatedKernel(const Scenario& scenario, RequestLog& log)
    : scenario_(scenario),
      log_(log),
      bench_(BuildWorkbench(scenario.workbenchOptions)),
      startNanoseconds_(MonotonicNanoseconds()) {
  for (int parport = 0; parport < static_cast<int>(ports_.size()); ++parport) {
    Port& port = ports_[parport];
    switch (scenario_.kind) {
      case ScenarioKind::HeldExclusively:
        port.devices = 1;  // registered for itself, and not claimed just now
        port.exclusive = true;
        port.otherProgram = true;
        break;
      case ScenarioKind::PrinterDriver:
      case ScenarioKind::ClaimWaits:
        port.devices = 1;  // lp claims only while it prints; another's claim waits unregistered
        port.printerDriver = true;
        break;
      case ScenarioKind::ClaimBlocks:
      case ScenarioKind::RemovedWhileHeld:
        port.devices = 1;
        port.otherHolds = true;
        port.otherProgram = true;
        break;
      case ScenarioKind::ClaimRace:
        port.devices = 1;  // holds it from the first look on
        port.otherProgram = true;
        break;
      default:
        break;
    }
    if (scenario_.kind == ScenarioKind::ClaimBlocks && scenario_.number != 0)
      otherReleasesAt_ = startNanoseconds_ + scenario_.number * kNanosecondsPerMillisecond;
    if (scenario_.kind == ScenarioKind::RemovedWhileHeld)
      removedAt_ = startNanoseconds_ + scenario_.number * kNanosecondsPerMillisecond;
    // As parport_pc leaves a port it has found.
    WriteHardware(parport, kDataOffset, 0);
    WriteHardware(parport, kControlOffset, port.ctr);
  }
}

bool EmulatedKernel::HasPort(int parport) const {
  return scenario_.kind != ScenarioKind::NoEntry && scenario_.kind != ScenarioKind::NoPort && parport >= 0 &&
         parport < static_cast<int>(ports_.size()) && !Removed(parport);
}

bool EmulatedKernel::Removed(int parport) const {
  return ports_[parport].removed || (removedAt_ && MonotonicNanoseconds() >= *removedAt_);
}

std::optional<std::string> EmulatedKernel::BaseAddrText(int parport) {
  std::string name = "base-addr parport" + std::to_string(parport);
  if (!HasPort(parport)) {
    log_.Line(name, ENOENT);
    return std::nullopt;
  }
  log_.Line(name, 0);
  // A port that the kernel reaches by other means than I/O ports (a USB
  // adapter, say) shows base 0.
  if (scenario_.kind == ScenarioKind::NoAddress && parport == 0) return "0\t0\n";
  unsigned base = Workbench::kPortBases[parport];
  return std::to_string(base) + "\t" + std::to_string(base + 0x400) + "\n";
}

std::optional<std::string> EmulatedKernel::ActiveText(int parport) {
  std::string name = "devices/active parport" + std::to_string(parport);
  if (!HasPort(parport)) {
    log_.Line(name, ENOENT);
    return std::nullopt;
  }
  Port& port = ports_[parport];
  if (scenario_.kind == ScenarioKind::ClaimRace && !looked_) {
    looked_ = true;  // it claims right after this look
    port.otherHolds = true;
    if (scenario_.number != 0)
      otherReleasesAt_ = MonotonicNanoseconds() + scenario_.number * kNanosecondsPerMillisecond;
    log_.Line(name + " none", 0);
    return "none\n";
  }
  bool ours = false;
  for (const auto& [descriptor, device] : devices_)
    ours = ours || (device.parport == parport && device.claimed);
  // A device of ppdev is named after its minor, the port's number in hex.
  std::string holder = OtherHolds(port) || ours ? "ppdev" + std::to_string(parport) : "none";
  log_.Line(name + " " + holder, 0);
  return holder + "\n";
}

std::optional<std::vector<std::string>> EmulatedKernel::DevicesEntries(int parport) {
  std::string name = "devices parport" + std::to_string(parport);
  if (!HasPort(parport)) {
    log_.Line(name, ENOENT);
    return std::nullopt;
  }
  const Port& port = ports_[parport];
  bool ours = false;
  for (const auto& [descriptor, device] : devices_)
    ours = ours || (device.parport == parport && device.registered);
  std::vector<std::string> entries = {"active"};
  if (port.printerDriver) entries.push_back("lp");
  else if (port.otherProgram || ours) entries.push_back("ppdev" + std::to_string(parport));
  std::string listed;
  for (const std::string& entry : entries) listed += " " + entry;
  log_.Line(name + listed, 0);
  return entries;
}

bool EmulatedKernel::OtherHolds(Port& port) {
  if (port.otherHolds && otherReleasesAt_ && MonotonicNanoseconds() >= *otherReleasesAt_)
    port.otherHolds = false;
  return port.otherHolds;
}

int EmulatedKernel::DeviceNodeError(int parport) const {
  return HasPort(parport) && scenario_.kind != ScenarioKind::NoDevice ? 0 : ENOENT;
}

int EmulatedKernel::TableDirectoryError(std::optional<int> parport) const {
  if (scenario_.kind == ScenarioKind::NoEntry) return ENOENT;
  return !parport || HasPort(*parport) ? 0 : ENOENT;
}

int EmulatedKernel::OpenDevice(int parport, int device) {
  int error = DeviceNodeError(parport);
  if (error == 0 && scenario_.kind == ScenarioKind::NoPermission) error = EACCES;
  log_.Line("open /dev/parport" + std::to_string(parport), error);
  if (error == 0) devices_[device] = Device{parport};
  return error;
}

void EmulatedKernel::CloseDevice(int device) {
  auto found = devices_.find(device);
  if (found == devices_.end()) return;
  Device& open = found->second;
  if (open.claimed) Release(open);  // the program forgot
  if (open.registered) {
    Port& port = ports_[open.parport];
    --port.devices;
    if (open.exclusive) port.exclusive = false;
  }
  devices_.erase(found);
  log_.Line("close", 0);
}

int EmulatedKernel::Ioctl(int device, unsigned long request, void* argument) {
  Device& open = devices_.at(device);
  switch (request) {
    case PPEXCL: {
      int error = 0;
      if (!open.registered) open.exclusive = true;
      else if (!open.exclusive) error = EINVAL;  // too late: registered shared
      log_.Line("PPEXCL", error);
      return error;
    }
    case PPCLAIM: {
      int error = open.claimed ? EINVAL : Register(open);
      if (error == 0) error = Claim(open);
      log_.Line("PPCLAIM", error);
      return error;
    }
    case PPRELEASE: {
      int error = open.claimed ? 0 : EINVAL;
      if (error == 0) Release(open);
      log_.Line("PPRELEASE", error);
      return error;
    }
    case PPDATADIR: {
      int error = 0;
      int reverse = *static_cast<int*>(argument);
      if (!open.claimed) error = EINVAL;
      else FrobControl(open.parport, kDataInput, reverse != 0 ? kDataInput : 0);
      log_.Line("PPDATADIR", static_cast<uint8_t>(reverse), error);
      return error;
    }
    default:
      return PortRequest(open, request, argument);
  }
}

int EmulatedKernel::PortRequest(Device& device, unsigned long request, void* argument) {
  const char* name = RequestName(request);
  if (name == nullptr) {
    char text[40];
    std::snprintf(text, sizeof text, "ioctl %#lx (not emulated)", request);
    log_.Line(text, EINVAL);
    return EINVAL;
  }
  uint8_t& byte = *static_cast<uint8_t*>(argument);
  int error = 0;
  if (!device.claimed) error = EINVAL;  // claim the port first
  else CountAccess();
  if (error == 0 && portAccesses_ >= scenario_.number && scenario_.kind == ScenarioKind::IoError)
    error = EIO;
  Port& port = ports_[device.parport];
  if (error == 0 && Removed(device.parport)) {
    if (request != PPWDATA && request != PPWCONTROL) byte = 0;  // dead: reads give 0
  } else if (error == 0) {
    switch (request) {
      case PPWDATA:
        port.data = byte;
        if ((port.ctr & kDataInput) == 0) WriteHardware(device.parport, kDataOffset, byte);
        break;
      case PPRDATA:
        byte = (port.ctr & kDataInput) != 0 ? kUndrivenLines
                                             : ReadHardware(device.parport, kDataOffset);
        break;
      case PPRSTATUS:
        byte = ReadHardware(device.parport, kStatusOffset);
        break;
      case PPWCONTROL:
        if (byte & kDataInput) FrobControl(device.parport, kDataInput, kDataInput);
        FrobControl(device.parport, kControlLines, byte & kControlLines);
        break;
      case PPRCONTROL:
        byte = port.ctr & kControlLines;
        break;
    }
  }
  log_.Line(name, byte, error);
  return error;
}

void EmulatedKernel::CountAccess() {
  ++portAccesses_;
  if (portAccesses_ != scenario_.number) return;
  if (scenario_.kind == ScenarioKind::Removed) {
    for (Port& port : ports_) port.removed = true;
    log_.Note("port removed");
  }
  if (scenario_.kind == ScenarioKind::ClaimWaits) {
    log_.Note("PPCLAIM of another program waits");
    SleepThrough(scenario_.milliseconds * kNanosecondsPerMillisecond);
  }
}

int EmulatedKernel::Register(Device& device) {
  if (device.registered) return 0;
  if (Removed(device.parport)) return ENXIO;  // the port is no longer listed
  Port& port = ports_[device.parport];
  if (port.exclusive) return ENXIO;                        // no more devices allowed
  if (device.exclusive && port.devices > 0) return ENXIO;  // cannot grant exclusive access
  ++port.devices;
  if (device.exclusive) port.exclusive = true;
  device.registered = true;
  return 0;
}

int EmulatedKernel::Claim(Device& device) {
  Port& port = ports_[device.parport];
  if (OtherHolds(port)) {
    log_.Note("PPCLAIM blocks");
    int error = WaitForTheOtherHolder();
    if (error != 0) return error;
    port.otherHolds = false;
  }
  device.claimed = true;
  port.ctr = device.savedCtr & kWritableControl;
  WriteHardware(device.parport, kControlOffset, port.ctr);
  FrobControl(device.parport, kInterruptEnable, kInterruptEnable);
  return 0;
}

int EmulatedKernel::WaitForTheOtherHolder() {
  switch (scenario_.kind) {
    case ScenarioKind::ClaimBlocks:
    case ScenarioKind::ClaimRace:
      if (!otherReleasesAt_) return SleepUntilSignal();
      return SleepUntil(*otherReleasesAt_);
    default:
      return SleepUntilSignal();  // it never lets go
  }
}

void EmulatedKernel::Release(Device& device) {
  device.savedCtr = ports_[device.parport].ctr;
  device.claimed = false;
}

void EmulatedKernel::FrobControl(int parport, uint8_t mask, uint8_t value) {
  Port& port = ports_[parport];
  bool wasInput = (port.ctr & kDataInput) != 0;
  port.ctr = static_cast<uint8_t>(((port.ctr & ~mask) ^ value) & kWritableControl);
  WriteHardware(parport, kControlOffset, port.ctr);
  // Lines driven again show the latch.
  if (wasInput && (port.ctr & kDataInput) == 0) WriteHardware(parport, kDataOffset, port.data);
}

int EmulatedKernel::Ioperm(unsigned long from, unsigned long count, bool on) {
  int error = 0;
  if (from + count <= from || from + count > 65536) error = EINVAL;
  else if (on) error = EPERM;
  char text[48];
  std::snprintf(text, sizeof text, "ioperm %04lX %lu %s", from, count, on ? "on" : "off");
  log_.Line(text, error);
  return error;
}

void EmulatedKernel::CatchUpClock() {
  SimClock& clock = bench_->SimulatedClock();
  uint64_t now = (MonotonicNanoseconds() - startNanoseconds_) / 1000;
  if (now > clock.Now()) clock.Advance(now - clock.Now());
}

void EmulatedKernel::WriteHardware(int parport, int offset, uint8_t value) {
  if (Removed(parport)) return;
  CatchUpClock();
  bench_->Write(parport, static_cast<PortRegister>(offset), value);
}

uint8_t EmulatedKernel::ReadHardware(int parport, int offset) {
  if (Removed(parport)) return 0;
  CatchUpClock();
  return bench_->Read(parport, static_cast<PortRegister>(offset));
}
