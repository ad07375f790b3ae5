#include "platform/linux/ppdev_port.h"

#include <cerrno>

#include "platform/break_signal.h"
#include "platform/program_end.h"
#include "platform/stderr_note.h"

namespace {

constexpr uint8_t kControlLines = 0x0F;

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

PpdevPort::PpdevPort(KernelPorts& kernel, int parport, int descriptor)
    : kernel_(&kernel), parport_(parport), descriptor_(descriptor) {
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

// The claim waits in the kernel while another program holds the port; the
// alarm wakes it after a while to tell the operator why nothing happens, and
// then every while, so that a break that came just before the kernel's wait
// began is acted on. Only a break ends the wait: any other signal claims
// again.
void PpdevPort::Claim() {
  ClaimAlarm alarm(*kernel_, kClaimPatienceNanoseconds);
  uint64_t start = kernel_->MonotonicNanoseconds();
  bool told = false;
  int error;
  while ((error = ClaimOnce()) == EINTR && !BreakPending()) {
    if (!told && kernel_->MonotonicNanoseconds() - start >= kClaimPatienceNanoseconds) {
      WriteNote("another program holds " + PpdevPath(parport_) +
                "; kelvaro waits until it lets go (Ctrl-C ends the wait)");
      told = true;
    }
    // The kernel leaves an interrupted claim on the port's wait list, which
    // a second claim of the same device would enter twice: a new device
    // starts clean.
    Reopen();
  }
  if (error != 0) ClaimFailed(error);
  claimed_ = true;
}

int PpdevPort::ClaimOnce() {
  if (askExclusive_ && !AskExclusive()) askExclusive_ = false;
  int error = Request(PpdevRequest::Claim);
  if (error == ENXIO && askExclusive_) {
    // Another driver (lp) has the port registered: exclusive access is
    // refused, shared access still works while that driver is idle.
    askExclusive_ = false;
    Reopen();
    error = Request(PpdevRequest::Claim);
  }
  return error;
}

void PpdevPort::Reopen() {
  kernel_->Close(descriptor_);
  descriptor_ = -1;
  OpenedFile opened = kernel_->Open(PpdevPath(parport_));
  if (opened.error != 0) PpdevOpenFailed(parport_, opened.error);
  descriptor_ = opened.descriptor;
}

void PpdevPort::ClaimFailed(int error) {
  Release();
  if (error == EINTR) CheckBreak();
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
  uint8_t value = 0;
  int error = 0;
  switch (reg) {
    case PortRegister::Data: error = Request(PpdevRequest::ReadData, value); break;
    case PortRegister::Status: error = Request(PpdevRequest::ReadStatus, value); break;
    case PortRegister::Control: return ReadControl();
  }
  if (error != 0) IoError(error, "cannot read the printer port " + PpdevPath(parport_));
  return value;
}

uint8_t PpdevPort::ReadControl() {
  WaitOneRead();
  if (control_) return *control_;
  uint8_t value = 0;  // nothing written yet: the kernel's copy
  int error = Request(PpdevRequest::ReadControl, value);
  if (error != 0) IoError(error, "cannot read the printer port " + PpdevPath(parport_));
  return value;
}

void PpdevPort::WaitOneRead() {
  uint64_t start = kernel_->MonotonicNanoseconds();
  while (kernel_->MonotonicNanoseconds() - start < kControlReadNanoseconds) {
  }
}

void PpdevPort::Write(PortRegister reg, uint8_t value) {
  int error = 0;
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
  if (error != 0) IoError(error, "cannot write the printer port " + PpdevPath(parport_));
}

void PpdevPort::Release() {
  if (descriptor_ < 0) return;
  if (claimed_) Request(PpdevRequest::Release);
  claimed_ = false;
  kernel_->Close(descriptor_);
  descriptor_ = -1;
}
