#include "platform/linux/ppdev_port.h"

#include <cerrno>

#include "platform/linux/port_sharers.h"
#include "platform/run/break_signal.h"
#include "platform/run/program_end.h"

namespace {

constexpr uint8_t kControlLines = 0x0F;
// What every status read of a port the kernel removed gives.
constexpr uint8_t kDeadStatus = 0x00;

// PPEXCL answers these where exclusive access cannot be had at all.
bool NotSupported(int error) {
  return error == EINVAL || error == ENOTTY || error == EOPNOTSUPP;
}

bool NoPermission(int error) { return error == EACCES || error == EPERM; }

const std::string kHeldExclusively =
    "another program holds it for itself: end that program";

// Wakes a claim that waits every so often, and stops at every way out of it.
class ClaimAlarm {
 public:
  ClaimAlarm(KernelPorts& kernel, uint64_t nanoseconds) : kernel_(kernel) {
    kernel_.InterruptEvery(nanoseconds);
  }
  ~ClaimAlarm() { kernel_.InterruptEvery(0); }
  ClaimAlarm(const ClaimAlarm&) = delete;
  ClaimAlarm& operator=(const ClaimAlarm&) = delete;

 private:
  KernelPorts& kernel_;
};

}  // namespace

std::string PpdevPath(int parport) { return "/dev/parport" + std::to_string(parport); }

bool PpdevMissing(int error) { return error == ENOENT || error == ENODEV || error == ENXIO; }

void PpdevOpenFailed(int parport, int error) {
  std::string what = "cannot open " + PpdevPath(parport);
  if (NoPermission(error))
    IoError(error, what + " (join group lp: sudo usermod -a -G lp USER, then log in again)");
  if (PpdevMissing(error))
    IoError(error, what + " (load the ppdev module: sudo modprobe ppdev)");
  IoError(error, what);
}

bool PortGone(KernelPorts& kernel, int parport) {
  return kernel.Stat(ParportBaseFile(parport)) == ENOENT && kernel.Stat(PpdevPath(parport)) == ENOENT;
}

void PortWentAway(int parport) {
  IoError(ENODEV, "printer port " + std::to_string(parport + 1) + " went away: " + PpdevPath(parport) +
                      " and its /proc entry are gone (its adapter unplugged, or its driver unloaded)");
}

PpdevPort::PpdevPort(KernelPorts& kernel, PortEventListener& listener, int parport, int descriptor)
    : kernel_(&kernel), listener_(&listener), parport_(parport), descriptor_(descriptor) {
  Claim();
  ForwardDataLines();
}

int PpdevPort::Request(PpdevRequest request, uint8_t& byte) {
  return kernel_->Ioctl(descriptor_, request, byte);
}

int PpdevPort::Request(PpdevRequest request) {
  uint8_t unused = 0;
  return Request(request, unused);
}

bool PpdevPort::AskExclusive() {
  int error = Request(PpdevRequest::Exclusive);
  if (error == 0) return true;
  if (NotSupported(error)) return false;
  Failed(error, "cannot ask for exclusive access to " + PpdevPath(parport_));
}

// While another program holds the port, the claim waits outside the kernel:
// a claim asleep in it would hold up every ppdev request on the machine,
// that program's own too. The kernel's own wait is left for a holder that
// came in between the look and the claim; its wake-up ends it soon, and the
// holder is looked at again. Only a break ends the wait: any other signal
// claims again. A port the kernel removes meanwhile takes the holder's
// entry with it, and the claim that follows finds it gone.
void PpdevPort::Claim() {
  uint64_t start = kernel_->MonotonicNanoseconds();
  bool told = false;
  int error;
  for (;;) {
    while (HeldByAnother()) {
      if (BreakPending()) ClaimFailed(EINTR);
      TellWaitOnce(start, told);
      kernel_->Sleep(kHolderLookNanoseconds);
    }
    error = ClaimAwake();
    if (error != EINTR || BreakPending()) break;
    TellWaitOnce(start, told);
    // The kernel leaves an interrupted claim on the port's wait list, which
    // a second claim of the same device would enter twice: a new device
    // starts clean.
    Reopen();
  }
  if (error != 0) ClaimFailed(error);
  claimed_ = true;
  presenceLookedAt_ = LookAtClock();
  if (Shared())
    listener_->HearPortEvent(PortClaimedShared{PpdevPath(parport_), SharersOf(sharers_)});
}

// The kernel names the device that holds the port, or "none". Without the
// entry (another kernel) the claim alone waits.
bool PpdevPort::HeldByAnother() {
  FileText active = kernel_->ReadFile(ParportActiveFile(parport_));
  return active.error == 0 && active.text != "none\n" && !active.text.empty();
}

void PpdevPort::TellWaitOnce(uint64_t start, bool& told) {
  if (told || kernel_->MonotonicNanoseconds() - start < kClaimPatienceNanoseconds) return;
  listener_->HearPortEvent(PortHeldByAnother{PpdevPath(parport_)});
  told = true;
}

int PpdevPort::ClaimAwake() {
  ClaimAlarm alarm(*kernel_, kClaimWakeNanoseconds);
  return ClaimOnce();
}

int PpdevPort::ClaimOnce() {
  if (askExclusive_ && !AskExclusive()) askExclusive_ = false;
  int error = Request(PpdevRequest::Claim);
  if (error == ENXIO && askExclusive_) {
    // Another driver (lp) has the port registered: exclusive access is
    // refused, shared access still works while that driver is idle.
    askExclusive_ = false;
    // Who has it registered, as the kernel lists them before ours joins.
    sharers_ = ParportRegisteredDevices(*kernel_, parport_);
    Reopen();
    error = Request(PpdevRequest::Claim);
  }
  return error;
}

void PpdevPort::Reopen() {
  kernel_->Close(descriptor_);
  descriptor_ = -1;
  OpenedFile opened = kernel_->Open(PpdevPath(parport_));
  if (opened.error != 0) OpenFailed(opened.error);
  descriptor_ = opened.descriptor;
}

// A port the kernel removed takes its device with it: the open fails as if
// ppdev were not loaded.
void PpdevPort::OpenFailed(int error) {
  if (PpdevMissing(error) && PortGone(*kernel_, parport_)) PortWentAway(parport_);
  PpdevOpenFailed(parport_, error);
}

void PpdevPort::ClaimFailed(int error) {
  Release();
  if (error == EINTR) CheckBreak();
  // A port the kernel removed registers no new device either.
  if (error == ENXIO && PortGone(*kernel_, parport_)) PortWentAway(parport_);
  std::string what = "cannot claim " + PpdevPath(parport_);
  // Refused at once: a device registered for itself allows no other.
  if (error == ENXIO) what += " (" + kHeldExclusively + ")";
  IoError(error, what);
}

void PpdevPort::ForwardDataLines() {
  uint8_t forward = 0;
  int error = Request(PpdevRequest::DataDirection, forward);
  if (error != 0) Failed(error, "cannot set the data lines of " + PpdevPath(parport_) + " to output");
}

void PpdevPort::Failed(int error, const std::string& what) {
  Release();
  IoError(error, what);
}

uint8_t PpdevPort::Read(PortRegister reg) {
  if (reg == PortRegister::Control) return ReadControl();
  readsEnd_.reset();
  uint8_t value = 0;
  PpdevRequest request = reg == PortRegister::Data ? PpdevRequest::ReadData : PpdevRequest::ReadStatus;
  if (int error = Request(request, value)) AccessFailed(error, "read");
  NoticeRemoval(reg == PortRegister::Status && value == kDeadStatus, LookAtClock());
  return value;
}

// Out of the way of every access.
void PpdevPort::AccessFailed(int error, const char* access) {
  IoError(error, std::string("cannot ") + access + " the printer port " + PpdevPath(parport_));
}

// A port that goes away (a USB adapter unplugged) is left by the kernel with
// operations that do nothing: no request fails, its status reads 0, and
// writes vanish. Its device and its /proc entry go first: they are looked
// for every so often, and at once when the status reads as a dead port's
// (which the box can show too: a half of 8h, with the Ack line and the
// port's unused bits low).
void PpdevPort::NoticeRemoval(bool deadStatus, uint64_t now) {
  if (deadStatus || now - presenceLookedAt_ >= kPresenceLookNanoseconds) LookForPort(now);
}

void PpdevPort::LookForPort(uint64_t now) {
  presenceLookedAt_ = now;
  if (PortGone(*kernel_, parport_)) PortWentAway(parport_);
}

uint8_t PpdevPort::ReadControl() {
  WaitOneRead();
  if (control_) return *control_;
  uint8_t value = 0;  // nothing written yet: the kernel's copy
  if (int error = Request(PpdevRequest::ReadControl, value)) AccessFailed(error, "read");
  return value;
}

// Control reads in a row (a settle wait) are timed from the first one's
// start: each ends a read's time after the one before it was due to end, so
// that n reads last n times a read's time, not n times that and the time
// each takes to see its end on the clock.
void PpdevPort::WaitOneRead() {
  uint64_t now = LookAtClock();
  uint64_t end = readsEnd_.value_or(now) + kControlReadNanoseconds;
  while (now < end) now = LookAtClock();
  readsEnd_ = end;
}

uint64_t PpdevPort::LookAtClock() {
  clockSeen_ = kernel_->MonotonicNanoseconds();
  writesSinceClock_ = 0;
  return clockSeen_;
}

// A write goes by the clock as a recent look saw it: the time since is a few
// accesses', nothing beside the quarter second between looks for the port.
uint64_t PpdevPort::ClockForWrite() {
  if (++writesSinceClock_ < kWritesPerClockLook) return clockSeen_;
  return LookAtClock();
}

void PpdevPort::Write(PortRegister reg, uint8_t value) {
  int error = 0;
  readsEnd_.reset();
  switch (reg) {
    case PortRegister::Data: error = Request(PpdevRequest::WriteData, value); break;
    case PortRegister::Status: return;
    case PortRegister::Control: {
      control_ = value;
      uint8_t lines = value & kControlLines;
      error = Request(PpdevRequest::WriteControl, lines);
      break;
    }
  }
  if (error != 0) AccessFailed(error, "write");
  NoticeRemoval(false, ClockForWrite());
}

void PpdevPort::Release() {
  if (descriptor_ < 0) return;
  if (claimed_) Request(PpdevRequest::Release);
  claimed_ = false;
  kernel_->Close(descriptor_);
  descriptor_ = -1;
}
