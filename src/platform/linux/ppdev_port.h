#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/kernel_seam.h"
#include "platform/linux/parport_table.h"
#include "platform/pc/port_events.h"

std::string PpdevPath(int parport);
// An error from opening /dev/parportN that means ppdev has no device for the
// port: the module is not loaded, or the port is not registered with it.
bool PpdevMissing(int error);
// Ends the run for a /dev/parportN that cannot be opened, with what the
// operator can do about it.
[[noreturn]] void PpdevOpenFailed(int parport, int error);
// Whether the kernel removed the port: its base-addr and its /dev/parportN
// are both gone.
bool PortGone(KernelPorts& kernel, int parport);
// Ends the run for a port the kernel removed.
[[noreturn]] void PortWentAway(int parport);

// How long a real port read takes; ppdev answers a control read without one.
constexpr uint64_t kControlReadNanoseconds = 1000;
// How long a claim waits for another program before the operator is told.
constexpr uint64_t kClaimPatienceNanoseconds = 1000000000;
// While another program holds the port, how often its holder is looked at.
constexpr uint64_t kHolderLookNanoseconds = 20000000;
// A claim asleep in the kernel holds ppdev's one lock, which every ppdev
// request on the machine waits for: it is woken so soon, and the holder
// looked at again.
constexpr uint64_t kClaimWakeNanoseconds = 100000000;
// How often a port in use is looked for in /dev and /proc.
constexpr uint64_t kPresenceLookNanoseconds = 250000000;
// Writes in a row that go by the clock as last seen; the bus makes at most
// four between its settle reads, which look at it anyway.
constexpr int kWritesPerClockLook = 8;

// A port claimed through the kernel's ppdev driver. ppdev keeps the control
// register's interrupt enable (bit 4) for itself and answers control reads
// from its own copy, so only the four line bits are written, and a control
// read gives the value last written after the time a real read takes: the
// bus's settle wait is made of these reads. Status writes cannot reach the
// port and are left out.
class PpdevPort {
 public:
  // Takes an opened /dev/parportN, claims the port (exclusively where the
  // kernel allows it, else shared) and sets the data lines to
  // forward. While another program holds the port the claim waits, and after
  // a second tells the listener so; a shared claim is told too. A port that
  // cannot be claimed, one the kernel removes, or a break during the wait,
  // ends the run, its device closed.
  PpdevPort(KernelPorts& kernel, PortEventListener& listener, int parport, int descriptor);

  // Claimed beside another driver: a program that waits for the port can
  // then hold up every request.
  bool Shared() const { return !askExclusive_; }

  uint8_t Read(PortRegister reg);
  void Write(PortRegister reg, uint8_t value);
  // Releases the claim and closes the device; later calls do nothing.
  void Release();

 private:
  int Request(PpdevRequest request, uint8_t& byte);
  int Request(PpdevRequest request);
  bool AskExclusive();
  void Claim();
  bool HeldByAnother();
  void TellWaitOnce(uint64_t start, bool& told);
  int ClaimOnce();
  int ClaimAwake();
  void ForwardDataLines();
  void Reopen();
  [[noreturn]] void ClaimFailed(int error);
  [[noreturn]] void Failed(int error, const std::string& what);
  uint8_t ReadControl();
  void WaitOneRead();
  uint64_t LookAtClock();
  uint64_t ClockForWrite();
  [[noreturn]] void OpenFailed(int error);
  void NoticeRemoval(bool deadStatus, uint64_t now);
  void LookForPort(uint64_t now);
  [[noreturn]] void AccessFailed(int error, const char* access);

  KernelPorts* kernel_;
  PortEventListener* listener_;
  int parport_;
  int descriptor_;
  bool claimed_ = false;
  bool askExclusive_ = true;
  std::vector<std::string> sharers_;  // registered when the exclusive claim was refused
  std::optional<uint8_t> control_;  // as last written
  // When the control reads in a row so far are due to end; none after
  // another access.
  std::optional<uint64_t> readsEnd_;
  uint64_t presenceLookedAt_ = 0;
  // The clock at the last look, and the writes made since.
  uint64_t clockSeen_ = 0;
  int writesSinceClock_ = 0;
};
