/*
 * Answers the calls of the kernel seam from fields that a test sets, moving its own clock instead
 * of waiting. Open hands out a descriptor, Ioctl finds the device behind it, and Serve applies the
 * claim rules to that device. The ppdev requests and the direct Inb and Outb work on the same data
 * and control values, so a write by one way is seen by the other. Who holds the port, whether it
 * was removed and which signal is due are worked out from the clock at each call, so the order of
 * calls matters.
 */
#include "fake_kernel.h"

#include <gtest/gtest.h>

#include "platform/run/break_signal.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const char* RequestName(PpdevRequest request) {
  switch (request) {
    case PpdevRequest::Exclusive: return "PPEXCL";
    case PpdevRequest::Claim: return "PPCLAIM";
    case PpdevRequest::Release: return "PPRELEASE";
    case PpdevRequest::DataDirection: return "PPDATADIR";
    case PpdevRequest::WriteData: return "PPWDATA";
    case PpdevRequest::ReadData: return "PPRDATA";
    case PpdevRequest::ReadStatus: return "PPRSTATUS";
    case PpdevRequest::WriteControl: return "PPWCONTROL";
    case PpdevRequest::ReadControl: return "PPRCONTROL";
  }
  return "?";
}

bool Writes(PpdevRequest request) {
  return request == PpdevRequest::DataDirection || request == PpdevRequest::WriteData ||
         request == PpdevRequest::WriteControl;
}

bool Reads(PpdevRequest request) {
  return request == PpdevRequest::ReadData || request == PpdevRequest::ReadStatus ||
         request == PpdevRequest::ReadControl;
}

// Pads with zeros to the given width: 0x5A with 2 digits gives "5Ah", 0x37A with 4 gives "037Ah".
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*Xh", digits, value);
  return text;
}

constexpr const char* kProcPrefix = "/proc/sys/dev/parport/parport";
constexpr const char* kDevicePrefix = "/dev/parport";

// "/dev/parport1" -> 1; -1 for any other name.
int NumberAfter(const std::string& path, const std::string& prefix, const std::string& suffix) {
  // Leaves room for exactly one digit between prefix and suffix, so "/dev/parport10" gives -1 and
  // the index below stays inside the path.
  if (path.size() != prefix.size() + 1 + suffix.size()) return -1;
  if (path.compare(0, prefix.size(), prefix) != 0) return -1;
  if (path.compare(prefix.size() + 1, std::string::npos, suffix) != 0) return -1;
  char digit = path[prefix.size()];
  return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

}  // namespace

std::string ErrorName(int error) {
  switch (error) {
    case EACCES: return "EACCES";
    case EPERM: return "EPERM";
    case EBUSY: return "EBUSY";
    case ENOENT: return "ENOENT";
    case ENODEV: return "ENODEV";
    case ENXIO: return "ENXIO";
    case EINVAL: return "EINVAL";
    case ENOTTY: return "ENOTTY";
    case EINTR: return "EINTR";
    case EBADF: return "EBADF";
    case EIO: return "EIO";
  }
  return "error " + std::to_string(error);
}

FakeKernel::FakeKernel(PortBaseTable parports) : parports_(parports) {}

bool FakeKernel::AnyClaimed() const {
  for (const auto& [descriptor, device] : descriptors_)
    if (device.claimed) return true;
  return false;
}

// Matches the word anywhere in the line, so a path, a value or an error name selects calls as well
// as a request's name.
std::vector<std::string> FakeKernel::CallsWith(const std::string& word) const {
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (call.find(word) != std::string::npos) found.push_back(call);
  return found;
}

std::vector<std::string> FakeKernel::CallsButReads() const {
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (!call.starts_with("read ")) found.push_back(call);
  return found;
}

// Records the call, with the error's name if it failed, and hands the error back so that a caller
// can record and return in one statement.
int FakeKernel::Answer(const std::string& call, int error) {
  calls.push_back(error == 0 ? call : call + " = " + ErrorName(error));
  return error;
}

OpenedFile FakeKernel::Open(const std::string& path) {
  std::string call = "open " + path;
  auto injected = openErrors.find(path);
  // An injected error wins over the machine's state and uses up no descriptor number.
  if (injected != openErrors.end()) return {-1, Answer(call, injected->second)};
  int parport = NumberAfter(path, kDevicePrefix, "");
  if (!ppdevLoaded || !Listed(parport)) return {-1, Answer(call, ENOENT)};
  // Numbers count up from 3 and are not given out again after a close, so a recorded line points
  // to one particular open.
  int descriptor = nextDescriptor_++;
  descriptors_[descriptor] = Device{parport};
  calls.push_back(call + " = " + std::to_string(descriptor));
  return {descriptor, 0};
}

void FakeKernel::Close(int descriptor) {
  calls.push_back("close " + std::to_string(descriptor));
  auto device = descriptors_.find(descriptor);
  if (device == descriptors_.end()) {
    // Closing a descriptor twice fails the test at this point instead of passing unnoticed.
    ADD_FAILURE() << "close of descriptor " << descriptor << ", which is not open";
    return;
  }
  descriptors_.erase(device);  // as ppdev does, closing releases a claim
}

int FakeKernel::Ioctl(int descriptor, PpdevRequest request, uint8_t& byte) {
  std::string call = "ioctl " + std::to_string(descriptor) + " " + RequestName(request);
  // A written byte is noted before the request is served, so it shows in the record even when the
  // request fails; a read byte is added only after success.
  if (Writes(request)) call += " " + Hex(byte, 2);
  auto device = descriptors_.find(descriptor);
  if (device == descriptors_.end()) return Answer(call, EBADF);
  // Runs before the injected errors are looked up, so the hook can still set or clear the error
  // for this very request.
  if (beforeRequest) beforeRequest(request);
  auto injected = ioctlErrors.find(request);
  if (injected != ioctlErrors.end()) return Answer(call, injected->second);
  int error = Serve(device->second, request, byte);
  if (error == 0 && Reads(request)) call += " = " + Hex(byte, 2);
  return Answer(call, error);
}

// ppdev's rules: exclusive access is asked before the claim, the claim
// registers the device, everything else needs the claim.
int FakeKernel::Serve(Device& device, PpdevRequest request, uint8_t& byte) {
  switch (request) {
    case PpdevRequest::Exclusive:
      if (device.claimed) return EINVAL;
      device.exclusive = true;
      return 0;
    case PpdevRequest::Claim: {
      if (device.claimed) return EINVAL;
      // Only a device not yet registered is refused after the removal; one registered earlier can
      // still claim.
      if (!device.registered && Removed(device.parport)) return ENXIO;
      bool held = now < portHeldUntil;
      if (device.exclusive && (otherDriverOnPort || held)) return ENXIO;
      // Set before the wait, so a claim that a signal interrupts leaves the device registered and
      // listed, though not claimed. A claim refused above registers nothing.
      device.registered = true;
      if (int error = held ? WaitForThePort() : 0) return error;
      device.claimed = true;
      return 0;
    }
    default:
      break;
  }
  if (!device.claimed) return EINVAL;
  // On a removed port reads give 0 and writes reach no register, yet both succeed. Release goes on
  // to the switch below, as the claim must still be dropped.
  if (Removed(device.parport) && request != PpdevRequest::Release) {
    if (Reads(request)) byte = 0;
    return 0;
  }
  switch (request) {
    case PpdevRequest::Release: device.claimed = false; return 0;
    case PpdevRequest::DataDirection: return 0;
    case PpdevRequest::WriteData:
      dataLines = byte;
      Reach(PortRegister::Data, dataLines);
      return 0;
    case PpdevRequest::ReadData: byte = dataLines; return 0;
    case PpdevRequest::ReadStatus: byte = status(); return 0;
    case PpdevRequest::WriteControl:
      // Keeps the low four bits only: 1Ch is stored as 0Ch. Outb stores the whole byte.
      controlRegister = byte & 0x0F;
      Reach(PortRegister::Control, controlRegister);
      return 0;
    case PpdevRequest::ReadControl: byte = controlRegister; return 0;
    default: return EINVAL;
  }
}

// The claim sleeps until the holder lets go, or until the first signal or
// armed alarm, whichever comes first.
int FakeKernel::WaitForThePort() {
  if (claimWaits) claimWaits();
  // Signals set for a time before now are passed over; one due exactly now still counts.
  auto signal = signalsAt.lower_bound(now);
  uint64_t signalAt = signal == signalsAt.end() ? UINT64_MAX : signal->first;
  uint64_t alarm = alarmAt != 0 && alarmAt >= now ? alarmAt : UINT64_MAX;
  // A holder that lets go at the same moment as the interruption wins, and the claim succeeds.
  // With the port held until 5000, a signal at 3000 and an alarm at 2000, the clock moves to 2000
  // and the claim ends with EINTR.
  if (std::min(signalAt, alarm) >= portHeldUntil) {
    now = portHeldUntil;
    return 0;
  }
  // On a tie the alarm goes first; the signal stays in the map, due at the new now, for the next
  // wait.
  if (alarm <= signalAt) {
    now = alarm;
    alarmAt += alarmEvery;
    calls.push_back("wake-up");
    return EINTR;
  }
  // SignalBefore leaves out the moment it is given, so one is added to include the signal itself.
  SignalBefore(signalAt + 1);
  return EINTR;
}

// The first signal due before the moment comes: the clock moves to it and
// its action runs.
bool FakeKernel::SignalBefore(uint64_t moment) {
  auto signal = signalsAt.lower_bound(now);
  if (signal == signalsAt.end() || signal->first >= moment) return false;
  now = signal->first;
  // The action is copied and its entry erased before it runs, so each signal comes once and the
  // action may itself change signalsAt.
  std::function<void()> action = signal->second;
  signalsAt.erase(signal);
  if (action) action();
  return true;
}

// A break that came in wakes a sleep at once.
void FakeKernel::Sleep(uint64_t nanoseconds) {
  // Comes before the check for a break, so a break raised by this hook ends the sleep with the
  // clock unmoved.
  if (claimWaits) claimWaits();
  if (BreakPending()) return;
  uint64_t end = now + nanoseconds;
  // A signal due exactly at the end does not cut the sleep short; it stays for a later wait.
  if (!SignalBefore(end)) now = end;
}

std::string FakeKernel::ActiveDevice(int parport) const {
  // Until holderShownFrom the holder is passed over, and the answer is a claimed ppdev device or
  // "none", although a claim would already have to wait.
  if (now < portHeldUntil && now >= holderShownFrom) return holder;
  for (const auto& [descriptor, device] : descriptors_)
    if (device.parport == parport && device.claimed) return "ppdev" + std::to_string(parport);
  return "none";
}

bool FakeKernel::Listed(int parport) const {
  // The range check guards the index into the three-entry table and takes the -1 of NumberAfter,
  // so callers pass its result on unchecked.
  if (parport < 0 || parport > 2 || Removed(parport)) return false;
  // A text set for base-addr lists the port even when its base in the table is 0.
  return parports_[parport] != 0 || fileTexts.count(ParportBaseFile(parport)) != 0;
}

void FakeKernel::ListWithoutAddress(int parport) { fileTexts[ParportBaseFile(parport)] = "0\t0\n"; }

FileText FakeKernel::ReadFile(const std::string& path) {
  auto error = fileErrors.find(path);
  if (error != fileErrors.end()) {
    calls.push_back("read " + path + " = " + ErrorName(error->second));
    return {"", error->second};
  }
  calls.push_back("read " + path);
  auto text = fileTexts.find(path);
  if (int active = NumberAfter(path, kProcPrefix, "/devices/active"); active >= 0) {
    if (!parportLoaded || missingFiles.count(path) || !Listed(active)) return {"", ENOENT};
    return {ActiveDevice(active) + "\n", 0};
  }
  int parport = NumberAfter(path, kProcPrefix, "/base-addr");
  // A path that is no base-addr gives -1, which never counts as removed, so a test can supply the
  // text of other files too.
  if (text != fileTexts.end() && parportLoaded && !missingFiles.count(path) && !Removed(parport))
    return {text->second, 0};
  if (!parportLoaded || missingFiles.count(path) || !Listed(parport)) return {"", ENOENT};
  // The kernel shows the base and the extended base ("888\t1912\n").
  unsigned base = parports_[parport];
  return {std::to_string(base) + "\t" + std::to_string(base + 0x400) + "\n", 0};
}

DirectoryEntries FakeKernel::ListDirectory(const std::string& path) {
  int parport = NumberAfter(path, kProcPrefix, "/devices");
  auto error = fileErrors.find(path);
  if (error != fileErrors.end()) return {{}, Answer("list " + path, error->second)};
  if (!parportLoaded || !Listed(parport)) return {{}, Answer("list " + path, ENOENT)};
  calls.push_back("list " + path);
  std::set<std::string> names = {"active"};
  if (otherDriverOnPort) names.insert(otherDriver);
  // Beside lp no ppdev entry is added, whether it would come from the holder or from a descriptor
  // here: with lp registered and ppdev0 holding the port, the names are active and lp.
  bool beside = names.count("lp") != 0;
  std::string ppdev = "ppdev" + std::to_string(parport);
  if (now < portHeldUntil && !(beside && holder == ppdev)) names.insert(holder);
  for (const auto& [descriptor, device] : descriptors_)
    if (device.parport == parport && device.registered && !beside) names.insert(ppdev);
  return {{names.begin(), names.end()}, 0};
}

int FakeKernel::Stat(const std::string& path) {
  int error = ENOENT;
  if (path == "/proc/sys/dev/parport" && parportLoaded) error = 0;
  if (Listed(NumberAfter(path, kProcPrefix, "")) && parportLoaded) error = 0;
  if (Listed(NumberAfter(path, kDevicePrefix, "")) && ppdevLoaded) error = 0;
  int listed = NumberAfter(path, kProcPrefix, "/base-addr");
  if (Listed(listed) && parportLoaded && !missingFiles.count(path)) error = 0;
  auto injected = openErrors.find(path);  // a device that cannot be opened is still there
  // Only an injected ENOENT makes the path vanish; with EACCES, say, an existing device still
  // answers 0.
  if (injected != openErrors.end() && injected->second == ENOENT) error = ENOENT;
  return Answer("stat " + path, error);
}

int FakeKernel::Ioperm(uint16_t first, unsigned count, bool on) {
  std::string call = "ioperm " + Hex(first, 4) + " " + std::to_string(count) + (on ? " on" : " off");
  // Both refusals apply to switching on only, so access can be given back whatever the test has
  // set.
  if (on && iopermError != 0) return Answer(call, iopermError);
  constexpr uint64_t kRawIo = uint64_t{1} << 17;
  // The effective set decides: with the capability merely permitted the answer is still EPERM.
  if (on && iopermNeedsRawIo && (capabilities.effective & kRawIo) == 0) return Answer(call, EPERM);
  // Grants are kept address by address, so ranges may overlap or be given back in part: 3 from
  // 0378h covers 0378h to 037Ah.
  for (unsigned offset = 0; offset < count; ++offset) {
    uint16_t address = static_cast<uint16_t>(first + offset);
    if (on)
      granted_.insert(address);
    else
      granted_.erase(address);
  }
  return Answer(call, 0);
}

void FakeKernel::Reach(PortRegister reg, uint8_t value) {
  if (portWritten) portWritten(reg, value);
}

bool FakeKernel::Granted(uint16_t address) const { return granted_.count(address) != 0; }

uint8_t FakeKernel::Inb(uint16_t address) {
  // Access without a grant fails the test but is still carried out and recorded.
  if (!Granted(address)) ADD_FAILURE() << "inb " << Hex(address, 4) << " without ioperm";
  auto other = otherRegisters.find(address);
  // An address that no register answers reads as FFh; a port's own three registers, checked next,
  // take precedence over otherRegisters.
  uint8_t value = other != otherRegisters.end() ? other->second : 0xFF;
  for (uint16_t base : parports_) {
    // An absent port has base 0 and must be skipped, or addresses 0 to 2 would reach its
    // registers.
    if (base == 0) continue;
    if (address == base) value = dataLines;
    if (address == base + 1) value = status();
    if (address == base + 2) value = controlRegister;
  }
  calls.push_back("inb " + Hex(address, 4) + " = " + Hex(value, 2));
  return value;
}

void FakeKernel::Outb(uint16_t address, uint8_t value) {
  if (!Granted(address)) ADD_FAILURE() << "outb " << Hex(address, 4) << " without ioperm";
  calls.push_back("outb " + Hex(address, 4) + " " + Hex(value, 2));
  // Only registers the test has put in the map keep a written value.
  if (otherRegisters.count(address)) otherRegisters[address] = value;
  for (uint16_t base : parports_) {
    if (base == 0 || address < base || address - base > 2) continue;
    if (address == base) dataLines = value;
    if (address == base + 2) controlRegister = value;
    // The offset from the base serves as the PortRegister: 037Ah less 0378h is 2, the control
    // register. A write to the status address is passed on but not stored.
    Reach(static_cast<PortRegister>(address - base), value);
  }
}

uint64_t FakeKernel::MonotonicNanoseconds() {
  // Each query moves the clock by clockStep, so a loop that polls for a deadline comes to its end
  // without real waiting.
  now += clockStep;
  return now;
}

void FakeKernel::InterruptEvery(uint64_t nanoseconds) {
  alarmEvery = nanoseconds;
  // The first alarm comes one full period from now: armed at 500 with a period of 1000 it is due
  // at 1500, and after firing at 2500. Zero disarms it.
  alarmAt = nanoseconds == 0 ? 0 : now + nanoseconds;
}

int FakeKernel::GetCapabilities(CapabilitySets& sets) {
  sets = capabilities;
  return 0;
}

// capset's rules: the permitted set cannot grow, the effective one stays
// within it.
int FakeKernel::SetCapabilities(const CapabilitySets& sets) {
  auto hex = [](uint64_t bits) {
    char text[24];
    std::snprintf(text, sizeof text, "%llXh", static_cast<unsigned long long>(bits));
    return std::string(text);
  };
  std::string call = "capset effective " + hex(sets.effective) + " permitted " +
                     hex(sets.permitted) + " inheritable " + hex(sets.inheritable);
  // The counter goes down only while capsetError is set. With 2, two calls pass on to the rules
  // below, and the third and later ones fail.
  if (capsetError != 0 && capsetsBeforeError-- <= 0) return Answer(call, capsetError);
  // Finds bits asked for but not held: with 2h permitted, asking for 3h leaves 1h over and gives
  // EPERM. A refused call leaves all the sets as they were.
  bool grows = (sets.permitted & ~capabilities.permitted) != 0;
  bool beyond = (sets.effective & ~sets.permitted) != 0;
  if (grows || beyond) return Answer(call, EPERM);
  capabilities = sets;
  return Answer(call, 0);
}
