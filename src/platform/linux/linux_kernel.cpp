#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <linux/capability.h>
#include <linux/ppdev.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/kernel_seam.h"
#include "platform/linux/ppdev_request_code.h"
#include "platform/retried_calls.h"
#include "platform/run/break_signal.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define KELVARO_HAS_PORT_IO 1
#endif

namespace {

int ErrorOf(int result) { return result == 0 ? 0 : errno; }

// The real-time signal that wakes a claim of the port that waits. glibc
// keeps the first two real-time signals for itself, so SIGRTMIN is the first
// a program may use.
int ClaimWakeSignal() { return SIGRTMIN; }

// A process-wide timer; none when it cannot be set up, and then
// the claim only waits without a word. Its signal is the claim's own: the
// break handlers, in from the run's start, take it as the wake-up and not as
// a break, and let the call that waits return EINTR.
timer_t* WakeTimer() {
  static timer_t timer{};
  static bool ready = [] {
    TakeTimerSignalAsWake(ClaimWakeSignal());
    sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = ClaimWakeSignal();
    return timer_create(CLOCK_MONOTONIC, &event, &timer) == 0;
  }();
  return ready ? &timer : nullptr;
}

// Capability bits 0 to 31 are in the first word, 32 to 63 in the second.
uint64_t Joined(__u32 low, __u32 high) { return low | static_cast<uint64_t>(high) << 32; }

class RunningKernel : public KernelPorts {
 public:
  OpenedFile Open(const std::string& path) override {
    int descriptor = OpenRetried(AT_FDCWD, path.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) return {-1, errno};
    return {descriptor, 0};
  }

  void Close(int descriptor) override { ::close(descriptor); }

  int Ioctl(int descriptor, PpdevRequest request, uint8_t& byte) override {
    unsigned long code = PpdevRequestCode(request);
    switch (request) {
      case PpdevRequest::Exclusive:
      case PpdevRequest::Claim:
      case PpdevRequest::Release:
        return ErrorOf(::ioctl(descriptor, code));
      case PpdevRequest::DataDirection: {
        int direction = byte;  // PPDATADIR takes an int
        return ErrorOf(::ioctl(descriptor, code, &direction));
      }
      default: {
        unsigned char value = byte;
        int error = ErrorOf(::ioctl(descriptor, code, &value));
        byte = value;
        return error;
      }
    }
  }

  FileText ReadFile(const std::string& path) override {
    int descriptor = OpenRetried(AT_FDCWD, path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return {"", errno};
    FileText file;
    char buffer[512];
    for (;;) {
      ssize_t count = ::read(descriptor, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) file.error = errno;
      if (count <= 0) break;
      file.text.append(buffer, static_cast<size_t>(count));
    }
    ::close(descriptor);
    if (file.error != 0) file.text.clear();
    return file;
  }

  DirectoryEntries ListDirectory(const std::string& path) override {
    DIR* directory = OpenDirectoryRetried(path.c_str());
    if (directory == nullptr) return {{}, errno};
    DirectoryEntries entries;
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") entries.names.push_back(name);
    }
    entries.error = errno;
    ::closedir(directory);
    if (entries.error != 0) entries.names.clear();
    return entries;
  }

  int Stat(const std::string& path) override {
    struct stat status = {};
    return ErrorOf(::stat(path.c_str(), &status));
  }

#ifdef KELVARO_HAS_PORT_IO
  int Ioperm(uint16_t first, unsigned count, bool on) override {
    return ErrorOf(::ioperm(first, count, on ? 1 : 0));
  }
  uint8_t Inb(uint16_t address) override { return ::inb(address); }
  void Outb(uint16_t address, uint8_t value) override { ::outb(value, address); }
#else
  // Port instructions exist on x86 only; elsewhere ppdev is the one way.
  int Ioperm(uint16_t, unsigned, bool) override { return ENOSYS; }
  uint8_t Inb(uint16_t) override { return 0xFF; }
  void Outb(uint16_t, uint8_t) override {}
#endif

  uint64_t MonotonicNanoseconds() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
  }

  void InterruptEvery(uint64_t nanoseconds) override {
    timer_t* timer = WakeTimer();
    if (timer == nullptr) return;
    itimerspec every = {};
    every.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1000000000u);
    every.it_value.tv_nsec = static_cast<long>(nanoseconds % 1000000000u);
    every.it_interval = every.it_value;
    timer_settime(*timer, 0, &every, nullptr);
  }

  // The break pipe is readable from the signal on, so that a break that came
  // just before the sleep began ends it too.
  void Sleep(uint64_t nanoseconds) override {
    pollfd breaks = {BreakWakeDescriptor(), POLLIN, 0};
    timespec wait = {static_cast<time_t>(nanoseconds / 1000000000u),
                     static_cast<long>(nanoseconds % 1000000000u)};
    ppoll(&breaks, 1, &wait, nullptr);
  }

  int GetCapabilities(CapabilitySets& sets) override {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) return errno;
    sets.effective = Joined(data[0].effective, data[1].effective);
    sets.permitted = Joined(data[0].permitted, data[1].permitted);
    sets.inheritable = Joined(data[0].inheritable, data[1].inheritable);
    return 0;
  }

  int SetCapabilities(const CapabilitySets& sets) override {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    for (int word = 0; word < 2; ++word) {
      int shift = 32 * word;
      data[word].effective = static_cast<__u32>(sets.effective >> shift);
      data[word].permitted = static_cast<__u32>(sets.permitted >> shift);
      data[word].inheritable = static_cast<__u32>(sets.inheritable >> shift);
    }
    return ErrorOf(static_cast<int>(syscall(SYS_capset, &header, data)));
  }
};

}  // namespace

KernelPorts& LinuxKernel() {
  static RunningKernel kernel;
  return kernel;
}
