/*
 * Plays the kernel's part for code that drives parallel ports, through ppdev requests or direct
 * port access, and keeps a log of the calls in the order they came. The model decides whether a
 * call succeeds, and the registers behind it are kept here, so a byte written by either route
 * reaches the same pins. Time is a plain counter that moves only when the clock is read or a sleep
 * passes, so signals and alarms come at exact moments. Misuse such as an ungranted port access
 * fails the test at once.
 */
#include "emulated_kernel_ports.h"

#include <gtest/gtest.h>
#include <linux/ioctl.h>
#include <linux/ppdev.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/linux/ppdev_request_code.h"
#include "platform/run/break_signal.h"
#include "ppdev_emulation/kernel_files.h"

namespace {

// For these requests the byte is an input, so Ioctl logs it before the call; for those in Reads it
// is known only after success.
bool Writes(PpdevRequest request) {
  return request == PpdevRequest::DataDirection || request == PpdevRequest::WriteData ||
         request == PpdevRequest::WriteControl;
}

bool Reads(PpdevRequest request) {
  return request == PpdevRequest::ReadData || request == PpdevRequest::ReadStatus ||
         request == PpdevRequest::ReadControl;
}

// Digits is a least width: 378h with 4 digits gives 0378h.
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*Xh", digits, value);
  return text;
}

// The GNU function gives null for a number it does not know, hence the fallback to the number
// itself.
std::string ErrorName(int error) {
  const char* name = strerrorname_np(error);
  return name != nullptr ? name : "error " + std::to_string(error);
}

}  // namespace

EmulatedKernelPorts::EmulatedKernelPorts(PortBaseTable parports) { model.bases = parports; }

// The one list of what moves is the assignment's.
EmulatedKernelPorts::EmulatedKernelPorts(EmulatedKernelPorts&& other) { *this = std::move(other); }

// A member added to the class must be added here too, or a move drops its value. The model goes
// last and is then handed this object and its log in place of the old ones.
EmulatedKernelPorts& EmulatedKernelPorts::operator=(EmulatedKernelPorts&& other) {
  signalsAt = std::move(other.signalsAt);
  claimWaits = std::move(other.claimWaits);
  beforeRequest = std::move(other.beforeRequest);
  status = std::move(other.status);
  portWritten = std::move(other.portWritten);
  clockStep = other.clockStep;
  calls = std::move(other.calls);
  now = other.now;
  alarmAt = other.alarmAt;
  alarmEvery = other.alarmEvery;
  dataLines_ = other.dataLines_;
  controlRegister_ = other.controlRegister_;
  nextDescriptor_ = other.nextDescriptor_;
  model = std::move(other.model);
  model.MoveTo(*this, log_);
  return *this;
}

bool EmulatedKernelPorts::AllLetGo() const {
  return model.OpenDevices() == 0 && !model.AnyClaimed() && !model.DirectAccessHeld();
}

std::vector<std::string> EmulatedKernelPorts::CallsWith(const std::string& word) const {
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (call.find(word) != std::string::npos) found.push_back(call);
  return found;
}

std::vector<std::string> EmulatedKernelPorts::CallsButReads() const {
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (!call.starts_with("read ")) found.push_back(call);
  return found;
}

// Logs the call, with the error's name if it failed, and passes the error through: a stat that
// fails with ENOENT ends in " = ENOENT".
int EmulatedKernelPorts::Answer(const std::string& call, int error) {
  calls.push_back(error == 0 ? call : call + " = " + ErrorName(error));
  return error;
}

OpenedFile EmulatedKernelPorts::Open(const std::string& path) {
  std::string call = "open " + path;
  std::optional<int> parport = DeviceParport(path);
  int descriptor = nextDescriptor_;
  int error = parport ? model.OpenDevice(*parport, descriptor) : ENOENT;
  if (error != 0) return {-1, Answer(call, error)};
  // A failed open uses up no number, and a closed one is not given out again, so a stale
  // descriptor cannot come to mean a newer device.
  ++nextDescriptor_;
  calls.push_back(call + " = " + std::to_string(descriptor));
  return {descriptor, 0};
}

void EmulatedKernelPorts::Close(int descriptor) {
  calls.push_back("close " + std::to_string(descriptor));
  if (!model.IsDevice(descriptor)) {
    ADD_FAILURE() << "close of descriptor " << descriptor << ", which is not open";
    return;
  }
  model.CloseDevice(descriptor);  // as ppdev does, closing releases a claim
}

int EmulatedKernelPorts::Ioctl(int descriptor, PpdevRequest request, uint8_t& byte) {
  std::string call = "ioctl " + std::to_string(descriptor) + " " + PpdevRequestName(PpdevRequestCode(request));
  if (Writes(request)) call += " " + Hex(byte, 2);
  // A bad descriptor is answered before the hook runs, so beforeRequest sees only requests that
  // reach the model.
  if (!model.IsDevice(descriptor)) return Answer(call, EBADF);
  if (beforeRequest) beforeRequest(request);
  int error = 0;
  if (request == PpdevRequest::DataDirection) {
    // Handing over the address of the single byte would let the model read past it.
    int direction = byte;  // PPDATADIR takes an int
    error = model.Ioctl(descriptor, PpdevRequestCode(request), &direction);
  } else {
    error = model.Ioctl(descriptor, PpdevRequestCode(request), &byte);
  }
  if (error == 0 && Reads(request)) call += " = " + Hex(byte, 2);
  return Answer(call, error);
}

// A missing entry is a plain look; other errors are named.
FileText EmulatedKernelPorts::ReadFile(const std::string& path) {
  FileText file = TableFile(model, path);
  calls.push_back("read " + path + (file.error != 0 && file.error != ENOENT ? " = " + ErrorName(file.error) : ""));
  return file;
}

DirectoryEntries EmulatedKernelPorts::ListDirectory(const std::string& path) {
  DirectoryEntries entries = TableDirectory(model, path);
  Answer("list " + path, entries.error);
  return entries;
}

int EmulatedKernelPorts::Stat(const std::string& path) {
  mode_t mode = 0;
  // A path the model has no answer for counts as missing.
  return Answer("stat " + path, StatError(model, path, mode).value_or(ENOENT));
}

int EmulatedKernelPorts::Ioperm(uint16_t first, unsigned count, bool on) {
  std::string call = "ioperm " + Hex(first, 4) + " " + std::to_string(count) + (on ? " on" : " off");
  return Answer(call, model.Ioperm(first, count, on));
}

uint8_t EmulatedKernelPorts::Inb(uint16_t address) {
  // The failure does not end the call: the access still goes on and is logged.
  if (!model.Granted(address)) ADD_FAILURE() << "inb " << Hex(address, 4) << " without ioperm";
  uint8_t value = model.Inb(address);
  calls.push_back("inb " + Hex(address, 4) + " = " + Hex(value, 2));
  return value;
}

void EmulatedKernelPorts::Outb(uint16_t address, uint8_t value) {
  if (!model.Granted(address)) ADD_FAILURE() << "outb " << Hex(address, 4) << " without ioperm";
  calls.push_back("outb " + Hex(address, 4) + " " + Hex(value, 2));
  model.Outb(address, value);
}

uint64_t EmulatedKernelPorts::MonotonicNanoseconds() {
  // Each look at the clock moves it, so with a step above 0 a loop that polls for a deadline comes
  // to its end.
  now += clockStep;
  return now;
}

void EmulatedKernelPorts::InterruptEvery(uint64_t nanoseconds) {
  alarmEvery = nanoseconds;
  // An alarmAt of 0 means that no alarm is armed.
  alarmAt = nanoseconds == 0 ? 0 : now + nanoseconds;
}

int EmulatedKernelPorts::GetCapabilities(CapabilitySets& sets) { return model.GetCapabilities(sets); }

int EmulatedKernelPorts::SetCapabilities(const CapabilitySets& sets) {
  auto hex = [](uint64_t bits) {
    char text[24];
    std::snprintf(text, sizeof text, "%llXh", static_cast<unsigned long long>(bits));
    return std::string(text);
  };
  std::string call = "capset effective " + hex(sets.effective) + " permitted " +
                     hex(sets.permitted) + " inheritable " + hex(sets.inheritable);
  return Answer(call, model.SetCapabilities(sets));
}

// A claim sleeps until the moment, or until the first signal or armed
// alarm, whichever comes first.
int EmulatedKernelPorts::SleepUntil(uint64_t moment) {
  if (claimWaits) claimWaits();
  // Signals set for a time before now are passed over; one due exactly now still counts.
  auto signal = signalsAt.lower_bound(now);
  uint64_t signalAt = signal == signalsAt.end() ? UINT64_MAX : signal->first;
  uint64_t alarm = alarmAt != 0 && alarmAt >= now ? alarmAt : UINT64_MAX;
  // An event at the moment itself comes too late: with a signal at 500, a sleep until 500 returns
  // 0 and leaves the signal for the next sleep.
  if (std::min(signalAt, alarm) >= moment) {
    if (moment == kForever) {
      ADD_FAILURE() << "a claim waits for ever, and no signal comes";
      return EINTR;
    }
    now = moment;
    return 0;
  }
  // On a tie the alarm goes first, and the signal, still due at the new time, interrupts the next
  // sleep. The alarm then arms itself again: one at 100 with a period of 50 comes next at 150.
  if (alarm <= signalAt) {
    now = alarm;
    alarmAt += alarmEvery;
    calls.push_back("wake-up");
    return EINTR;
  }
  // SignalBefore leaves out its limit, hence the 1 added. It cannot overflow, since the signal
  // comes before the alarm here and so lies below UINT64_MAX.
  SignalBefore(signalAt + 1);
  return EINTR;
}

// The first signal due before the moment comes: the clock moves to it and
// its action runs.
bool EmulatedKernelPorts::SignalBefore(uint64_t moment) {
  auto signal = signalsAt.lower_bound(now);
  if (signal == signalsAt.end() || signal->first >= moment) return false;
  now = signal->first;
  // The action is copied and its entry erased before it runs, because now equals the signal's
  // time: an action that sleeps would otherwise find the same signal again.
  std::function<void()> action = signal->second;
  signalsAt.erase(signal);
  if (action) action();
  return true;
}

// A break that came in wakes a sleep at once.
void EmulatedKernelPorts::Sleep(uint64_t nanoseconds) {
  // The hook runs before the check, so a break it raises ends this sleep with no time passed.
  if (claimWaits) claimWaits();
  if (BreakPending()) return;
  uint64_t end = now + nanoseconds;
  // A signal cuts the sleep short: the clock stays at the signal's time and the rest is not slept.
  if (!SignalBefore(end)) now = end;
}

// Every port's pins are the connector's.
uint8_t EmulatedKernelPorts::ReadRegister(int, int offset) {
  // The port number is ignored, and an offset other than data or status reads the control
  // register.
  switch (static_cast<PortRegister>(offset)) {
    case PortRegister::Data: return dataLines_;
    case PortRegister::Status: return status();
    default: return controlRegister_;
  }
}

void EmulatedKernelPorts::WriteRegister(int, int offset, uint8_t value) {
  auto reg = static_cast<PortRegister>(offset);
  if (reg == PortRegister::Data) dataLines_ = value;
  if (reg == PortRegister::Control) controlRegister_ = value;
  // The hook is told of every write, after the registers are updated, even of one to a register
  // that stores nothing here.
  if (portWritten) portWritten(reg, value);
}
