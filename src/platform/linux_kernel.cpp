/*
 * Carries out the KernelPorts calls on the running Linux kernel: device files, ppdev requests,
 * small text files, port instructions and the monotonic clock. Failures come back as values, an
 * errno number or an empty optional, so that the callers decide what ends the run. Ioctl first
 * turns a request into ppdev's code and then picks the form of argument that code takes. Port
 * instructions are compiled in on x86 alone, and need a successful Ioperm before Inb or Outb.
 */
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/kernel_seam.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define KELVARO_HAS_PORT_IO 1
#endif

namespace {

unsigned long RequestCode(PpdevRequest request) {
  switch (request) {
    case PpdevRequest::Exclusive: return PPEXCL;
    case PpdevRequest::Claim: return PPCLAIM;
    case PpdevRequest::Release: return PPRELEASE;
    case PpdevRequest::DataDirection: return PPDATADIR;
    case PpdevRequest::WriteData: return PPWDATA;
    case PpdevRequest::ReadData: return PPRDATA;
    case PpdevRequest::ReadStatus: return PPRSTATUS;
    case PpdevRequest::WriteControl: return PPWCONTROL;
    case PpdevRequest::ReadControl: return PPRCONTROL;
  }
  return 0;
}

// Has to wrap the system call directly, as another call in between could change errno.
int ErrorOf(int result) { return result == 0 ? 0 : errno; }

class RunningKernel : public KernelPorts {
 public:
  OpenedFile Open(const std::string& path) override {
    // Close-on-exec keeps a program started from this one from inheriting the port's descriptor.
    int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) return {-1, errno};
    return {descriptor, 0};
  }

  void Close(int descriptor) override { ::close(descriptor); }

  int Ioctl(int descriptor, PpdevRequest request, uint8_t& byte) override {
    unsigned long code = RequestCode(request);
    switch (request) {
      // These three requests take no argument, so byte is left untouched.
      case PpdevRequest::Exclusive:
      case PpdevRequest::Claim:
      case PpdevRequest::Release:
        return ErrorOf(::ioctl(descriptor, code));
      case PpdevRequest::DataDirection: {
        int direction = byte;  // PPDATADIR takes an int
        return ErrorOf(::ioctl(descriptor, code, &direction));
      }
      // The rest pass one byte by pointer: a write request takes its value from it, a read request
      // fills it, and the copy back serves both.
      default: {
        unsigned char value = byte;
        int error = ErrorOf(::ioctl(descriptor, code, &value));
        byte = value;
        return error;
      }
    }
  }

  std::optional<std::string> ReadFile(const std::string& path) override {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail bit of text, not the bad bit of file, so it gives an empty
    // string and not nullopt.
    text << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return text.str();
  }

#ifdef KELVARO_HAS_PORT_IO
  int Ioperm(uint16_t first, unsigned count, bool on) override {
    return ErrorOf(::ioperm(first, count, on ? 1 : 0));
  }
  uint8_t Inb(uint16_t address) override { return ::inb(address); }
  // The C library's outb takes the value first and the address second.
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
    // Widened before the multiplication, which would overflow a 32-bit time_t.
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
  }
};

}  // namespace

KernelPorts& LinuxKernel() {
  static RunningKernel kernel;
  return kernel;
}
