/*
 * Plays the kernel's side of the parallel port: the parport tables, the ppdev requests, direct
 * port access and the process's capabilities. A ppdev request goes through Ioctl, which checks
 * injected errors and the claim before it changes the port's state, and register accesses end at
 * the KernelHost. A device must be opened and then claimed before it can reach registers; the
 * first claim also registers it with the port. Settings for removal, another holder and failures
 * take effect by elapsed time or by counts of looks and accesses, and the table and device
 * requests are written to the log with their results.
 */
#include "emulated_kernel.h"

#include <linux/ioctl.h>
#include <linux/ppdev.h>

#include <cerrno>
#include <cstdio>

#include "platform/linux/parport_table.h"

namespace {

constexpr uint8_t kControlLines = 0x0F;  // Strobe, AutoFeed, Init, Select In
constexpr uint8_t kInterruptEnable = 0x10;
constexpr uint8_t kDataInput = 0x20;
// parport_pc's writable control bits on a bidirectional port with an
// interrupt line (as ACPI reports a PC's port): all of them.
constexpr uint8_t kWritableControl = 0xFF;
constexpr int kDataOffset = 0, kStatusOffset = 1, kControlOffset = 2;
constexpr uint8_t kUndrivenLines = 0xFF;
constexpr uint64_t kRawIo = uint64_t{1} << 17;  // CAP_SYS_RAWIO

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

// Gives null for a request that is not emulated, so a caller has to check before it uses the name.
const char* PpdevRequestName(unsigned long request) {
  switch (request) {
    case PPEXCL: return "PPEXCL";
    case PPCLAIM: return "PPCLAIM";
    case PPRELEASE: return "PPRELEASE";
    case PPDATADIR: return "PPDATADIR";
    default: return RequestName(request);
  }
}

// The writes go through WriteHardware, which asks Removed() and so needs the start time to be set
// already.
EmulatedKernel::EmulatedKernel(KernelHost& host, RequestLog& log)
    : host_(&host), log_(&log), start_(host.Now()) {
  // As parport_pc leaves a port it has found.
  for (int parport = 0; parport < static_cast<int>(ports_.size()); ++parport) {
    WriteHardware(parport, kDataOffset, 0);
    WriteHardware(parport, kControlOffset, ports_[parport].ctr);
  }
}

// The start time, the ports and the open devices stay as they are, so a new host takes over in the
// middle of a run.
void EmulatedKernel::MoveTo(KernelHost& host, RequestLog& log) {
  host_ = &host;
  log_ = &log;
}

void EmulatedKernel::Remove() {
  // The time of removal can only move forward to now; a port that went earlier keeps its earlier
  // time.
  if (removedAt > SinceStart()) removedAt = SinceStart();
}

// The text makes Listed() true even where the base is 0, and BaseAddrText gives it out in place of
// a computed one.
void EmulatedKernel::ListWithoutAddress(int parport) { fileTexts[ParportBaseFile(parport)] = "0\t0\n"; }

// Two causes count: an access that reached its number sets removed_, and the clock can pass
// removedAt.
bool EmulatedKernel::Removed() const { return removed_ || SinceStart() >= removedAt; }

bool EmulatedKernel::Listed(int parport) const {
  // The range check comes first because the number indexes bases below.
  if (parport < 0 || parport >= static_cast<int>(ports_.size()) || !parportLoaded || Removed()) return false;
  return bases[parport] != 0 || fileTexts.count(ParportBaseFile(parport)) != 0;
}

bool EmulatedKernel::AnyClaimed() const {
  for (const auto& [descriptor, device] : devices_)
    if (device.claimed) return true;
  return false;
}

std::optional<std::string> EmulatedKernel::BaseAddrText(int parport) {
  std::string name = "base-addr parport" + std::to_string(parport);
  if (!Listed(parport)) {
    log_->Line(name, ENOENT);
    return std::nullopt;
  }
  log_->Line(name, 0);
  // A port that the kernel reaches by other means than I/O ports (a USB
  // adapter, say) shows base 0.
  auto text = fileTexts.find(ParportBaseFile(parport));
  if (text != fileTexts.end()) return text->second;
  unsigned base = bases[parport];
  // Both numbers are decimal: a base of 0x378 gives 888 and 1912.
  return std::to_string(base) + "\t" + std::to_string(base + 0x400) + "\n";
}

std::optional<std::string> EmulatedKernel::ActiveText(int parport) {
  std::string name = "devices/active parport" + std::to_string(parport);
  if (!Listed(parport)) {
    log_->Line(name, ENOENT);
    return std::nullopt;
  }
  // The holder is asked before the look is counted. With holderClaimsAtLook at 3, the third look
  // still finds the port free and the fourth sees the holder.
  bool holds = OtherHolds() && !holderAwayAtLooks;
  if (++looks_ == holderClaimsAtLook) holderClaimedAt_ = SinceStart();  // it claims right after this look
  bool ours = false;
  for (const auto& [descriptor, device] : devices_)
    ours = ours || (device.parport == parport && device.claimed);
  // A device of ppdev is named after its minor, the port's number in hex.
  std::string ppdev = "ppdev" + std::to_string(parport);
  std::string active = ours ? ppdev : "none";
  // Another program that uses ppdev appears under the same name as our own device, so the name
  // alone does not tell them apart.
  if (holds) active = holder == "ppdev" ? ppdev : holder;
  log_->Line(name + " " + active, 0);
  return active + "\n";
}

std::optional<std::vector<std::string>> EmulatedKernel::DevicesEntries(int parport) {
  std::string name = "devices parport" + std::to_string(parport);
  if (!Listed(parport)) {
    log_->Line(name, ENOENT);
    return std::nullopt;
  }
  bool ours = false;
  for (const auto& [descriptor, device] : devices_)
    ours = ours || (device.parport == parport && device.registered);
  std::vector<std::string> entries = {"active"};
  bool lp = false;
  for (const std::string& driver : drivers) {
    entries.push_back(driver);
    lp = lp || driver == "lp";
  }
  if (!lp && (otherProgram || ours)) entries.push_back("ppdev" + std::to_string(parport));
  std::string listed;
  for (const std::string& entry : entries) listed += " " + entry;
  log_->Line(name + listed, 0);
  return entries;
}

// Asking can change the state: once the time is up, holderLetGo_ is set and the holder does not
// come back. A holder that claimed at 100 for 50 is gone from 150 on.
bool EmulatedKernel::OtherHolds() {
  if (holder.empty() || holderLetGo_ || looks_ < holderClaimsAtLook) return false;
  if (holdsFor != KernelHost::kForever && SinceStart() >= holderClaimedAt_ + holdsFor) holderLetGo_ = true;
  return !holderLetGo_;
}

int EmulatedKernel::DeviceNodeError(int parport) const {
  auto injected = openErrors.find(parport);  // a device that cannot be opened is still there
  if (injected != openErrors.end() && injected->second == ENOENT) return ENOENT;
  return Listed(parport) && ppdevLoaded ? 0 : ENOENT;
}

// Without a port number the question is about the directory above the ports, which stays after a
// port is removed.
int EmulatedKernel::TableDirectoryError(std::optional<int> parport) const {
  if (!parportLoaded) return ENOENT;
  return !parport || Listed(*parport) ? 0 : ENOENT;
}

int EmulatedKernel::OpenDevice(int parport, int device) {
  int error = DeviceNodeError(parport);
  auto injected = openErrors.find(parport);
  // A missing node outranks an injected error. The device is entered only on success, and it is
  // neither registered nor claimed yet.
  if (error == 0 && injected != openErrors.end()) error = injected->second;
  log_->Line("open /dev/parport" + std::to_string(parport), error);
  if (error == 0) devices_[device] = Device{parport};
  return error;
}

// An unknown number is ignored. Giving back the registration lets a later device get exclusive
// access, which Register refuses while another one is counted.
void EmulatedKernel::CloseDevice(int device) {
  auto found = devices_.find(device);
  if (found == devices_.end()) return;
  Device& open = found->second;
  if (open.claimed) Release(open);  // the program forgot
  if (open.registered) {
    Port& port = ports_[open.parport];
    --port.ours;
    if (open.exclusive) port.exclusive = false;
  }
  devices_.erase(found);
  log_->Line("close", 0);
}

int EmulatedKernel::Ioctl(int device, unsigned long request, void* argument) {
  Device& open = devices_.at(device);
  // An injected error returns before the request touches anything, so claims and registers stay as
  // they were.
  auto injected = requestErrors.find(request);
  if (injected != requestErrors.end()) {
    const char* name = PpdevRequestName(request);
    log_->Line(name != nullptr ? name : "ioctl", injected->second);
    return injected->second;
  }
  switch (request) {
    case PPEXCL: {
      int error = 0;
      // The wish is merely noted here; Register grants or refuses it at the first claim.
      if (!open.registered) open.exclusive = true;
      else if (!open.exclusive) error = EINVAL;  // too late: registered shared
      log_->Line("PPEXCL", error);
      return error;
    }
    case PPCLAIM: {
      // A device registers once and stays registered when Claim fails, so the next try goes
      // straight to the claim.
      int error = open.claimed ? EINVAL : Register(open);
      if (error == 0) error = Claim(open);
      log_->Line("PPCLAIM", error);
      return error;
    }
    case PPRELEASE: {
      int error = open.claimed ? 0 : EINVAL;
      if (error == 0) Release(open);
      log_->Line("PPRELEASE", error);
      return error;
    }
    case PPDATADIR: {
      int error = 0;
      int reverse = *static_cast<int*>(argument);
      if (!open.claimed) error = EINVAL;
      else if (!Removed()) FrobControl(open.parport, kDataInput, reverse != 0 ? kDataInput : 0);
      log_->Line("PPDATADIR", static_cast<uint8_t>(reverse), error);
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
    log_->Line(text, EINVAL);
    return EINVAL;
  }
  // The argument is read as a byte only after the request is known, since an unknown request may
  // pass something else.
  uint8_t& byte = *static_cast<uint8_t*>(argument);
  int error = 0;
  if (!device.claimed) error = EINVAL;  // claim the port first
  else CountAccess();
  if (error == 0 && failsFromAccess != 0 && portAccesses_ >= failsFromAccess) error = EIO;
  Port& port = ports_[device.parport];
  if (error == 0 && Removed()) {
    if (request != PPWDATA && request != PPWCONTROL) byte = 0;  // dead: reads give 0
  } else if (error == 0) {
    switch (request) {
      case PPWDATA:
        port.data = byte;
        // While the lines are inputs the byte is just kept; FrobControl puts it on the lines when
        // they are driven again.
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
        // This request can turn the lines to input but not back, as the second step leaves that
        // bit alone. A byte of 0x2C sets the input bit and then the low four bits to 0x0C.
        if (byte & kDataInput) FrobControl(device.parport, kDataInput, kDataInput);
        FrobControl(device.parport, kControlLines, byte & kControlLines);
        break;
      case PPRCONTROL:
        // The value comes from the kept copy, not from the hardware, and the direction and
        // interrupt bits are masked out.
        byte = port.ctr & kControlLines;
        break;
    }
  }
  log_->Line(name, byte, error);
  return error;
}

// The tests are for equality, so each event happens once. The sleep falls inside the request,
// before its register is touched, and so delays just that access.
void EmulatedKernel::CountAccess() {
  ++portAccesses_;
  if (portAccesses_ == removedAtAccess) {
    removed_ = true;
    log_->Note("port removed");
  }
  if (portAccesses_ == otherClaimWaitsAtAccess) {
    log_->Note("PPCLAIM of another program waits");
    host_->SleepThrough(otherClaimWaitsFor);
  }
}

int EmulatedKernel::Devices(const Port& port) const {
  return static_cast<int>(drivers.size()) + (otherProgram ? 1 : 0) + port.ours;
}

// Exclusive access works both ways: an exclusive device keeps later ones out, and it is itself
// refused when a driver, another program or another of our devices is already there.
int EmulatedKernel::Register(Device& device) {
  if (device.registered) return 0;
  if (Removed()) return ENXIO;  // the port is no longer listed
  Port& port = ports_[device.parport];
  if (port.exclusive || otherExclusive) return ENXIO;         // no more devices allowed
  if (device.exclusive && Devices(port) > 0) return ENXIO;  // cannot grant exclusive access
  ++port.ours;
  if (device.exclusive) port.exclusive = true;
  device.registered = true;
  return 0;
}

int EmulatedKernel::Claim(Device& device) {
  if (OtherHolds()) {
    log_->Note("PPCLAIM blocks");
    // The holder's claim is counted from the start, but SleepUntil takes a time of the host's
    // clock, so the start is added. An endless hold is passed on unchanged, as a sum would no
    // longer mean forever.
    uint64_t releases = holdsFor == KernelHost::kForever
                            ? KernelHost::kForever
                            : start_ + holderClaimedAt_ + holdsFor;
    // If the wait ends with an error, the device is not claimed and the holder keeps the port.
    if (int error = host_->SleepUntil(releases)) return error;
    holderLetGo_ = true;
  }
  Port& port = ports_[device.parport];
  device.claimed = true;
  // The control bits this device had at its last release come back, and the interrupt bit is then
  // switched on in a second write.
  port.ctr = device.savedCtr & kWritableControl;
  WriteHardware(device.parport, kControlOffset, port.ctr);
  FrobControl(device.parport, kInterruptEnable, kInterruptEnable);
  return 0;
}

void EmulatedKernel::Release(Device& device) {
  // Only the bits are saved. No register is written, so the lines stay as the program left them.
  device.savedCtr = ports_[device.parport].ctr;
  device.claimed = false;
}

void EmulatedKernel::FrobControl(int parport, uint8_t mask, uint8_t value) {
  Port& port = ports_[parport];
  bool wasInput = (port.ctr & kDataInput) != 0;
  // The masked bits are cleared and the value is then XORed in: 0x2C with mask 0x0F and value 0x04
  // gives 0x24. A value bit outside the mask would flip its old bit, so callers keep the value
  // within the mask.
  port.ctr = static_cast<uint8_t>(((port.ctr & ~mask) ^ value) & kWritableControl);
  WriteHardware(parport, kControlOffset, port.ctr);
  // Lines driven again show the latch.
  if (wasInput && (port.ctr & kDataInput) == 0) WriteHardware(parport, kDataOffset, port.data);
}

int EmulatedKernel::Ioperm(unsigned long from, unsigned long count, bool on) {
  int error = 0;
  // The first comparison catches a count of 0 as well as a sum that wraps. Address 65535 with a
  // count of 1 is still allowed. Giving access back needs no capability.
  if (from + count <= from || from + count > 65536) error = EINVAL;
  else if (on && (capabilities.effective & kRawIo) == 0) error = EPERM;
  char text[48];
  std::snprintf(text, sizeof text, "ioperm %04lX %lu %s", from, count, on ? "on" : "off");
  log_->Line(text, error);
  if (error != 0) return error;
  for (unsigned long address = from; address < from + count; ++address) {
    if (on) granted_.insert(static_cast<uint16_t>(address));
    else granted_.erase(static_cast<uint16_t>(address));
  }
  return 0;
}

// The port whose registers hold the address, and the register's offset.
std::optional<int> EmulatedKernel::PortOf(uint16_t address, int& offset) const {
  for (int parport = 0; parport < static_cast<int>(bases.size()); ++parport) {
    // A base of 0 means no I/O ports, so it must not match low addresses. The offset is set only
    // when a port is found.
    if (bases[parport] != 0 && address >= bases[parport] && address - bases[parport] < kPortRegisters) {
      offset = address - bases[parport];
      return parport;
    }
  }
  return std::nullopt;
}

uint8_t EmulatedKernel::Inb(uint16_t address) {
  int offset = 0;
  if (std::optional<int> parport = PortOf(address, offset)) return ReadHardware(*parport, offset);
  auto other = otherRegisters.find(address);
  // An address with nothing behind it reads as 0xFF.
  return other != otherRegisters.end() ? other->second : kUndrivenLines;
}

void EmulatedKernel::Outb(uint16_t address, uint8_t value) {
  int offset = 0;
  if (std::optional<int> parport = PortOf(address, offset)) WriteHardware(*parport, offset, value);
  else if (otherRegisters.count(address) != 0) otherRegisters[address] = value;
}

int EmulatedKernel::GetCapabilities(CapabilitySets& sets) const {
  sets = capabilities;
  return 0;
}

int EmulatedKernel::SetCapabilities(const CapabilitySets& sets) {
  // With capsetError set and capsetsBeforeError at 2, two calls go on to the checks below and the
  // third returns the error. The count is not touched while no error is set.
  if (capsetError != 0 && capsetsBeforeError-- <= 0) return capsetError;
  // Permitted capabilities can be dropped but not regained, and the effective ones must lie within
  // the new permitted set. A refused call leaves the old sets in place.
  bool grows = (sets.permitted & ~capabilities.permitted) != 0;
  bool beyond = (sets.effective & ~sets.permitted) != 0;
  if (grows || beyond) return EPERM;
  capabilities = sets;
  return 0;
}

void EmulatedKernel::WriteHardware(int parport, int offset, uint8_t value) {
  // After a removal the write is dropped here, so callers may go on updating their own copy of the
  // port.
  if (Removed()) return;
  host_->WriteRegister(parport, offset, value);
}

uint8_t EmulatedKernel::ReadHardware(int parport, int offset) {
  if (Removed()) return 0;
  return host_->ReadRegister(parport, offset);
}
