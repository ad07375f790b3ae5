#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The few kernel services that reach a printer port, behind one seam so that
// a test can stand in for the kernel. Results are the kernel's own: 0 or an
// error number; the callers decide what a failure means to the run.

// The ppdev requests the port backend uses (linux/ppdev.h).
enum class PpdevRequest {
  Exclusive,      // PPEXCL
  Claim,          // PPCLAIM
  Release,        // PPRELEASE
  DataDirection,  // PPDATADIR, byte 0: data lines forward
  WriteData,      // PPWDATA
  ReadData,       // PPRDATA
  ReadStatus,     // PPRSTATUS
  WriteControl,   // PPWCONTROL
  ReadControl,    // PPRCONTROL
};

struct OpenedFile {
  int descriptor = -1;
  int error = 0;  // 0 when opened
};

struct FileText {
  std::string text;
  int error = 0;  // 0 when read
};

struct DirectoryEntries {
  std::vector<std::string> names;  // as the kernel gives them, "." and ".." left out
  int error = 0;                   // 0 when read
};

// The process's capability sets, bit n for capability n (linux/capability.h).
struct CapabilitySets {
  uint64_t effective = 0;
  uint64_t permitted = 0;
  uint64_t inheritable = 0;
};

class KernelPorts {
 public:
  virtual ~KernelPorts() = default;
  // Opens a device for reading and writing.
  virtual OpenedFile Open(const std::string& path) = 0;
  virtual void Close(int descriptor) = 0;
  // The byte carries the value written, or receives the value read; requests
  // without an argument ignore it.
  virtual int Ioctl(int descriptor, PpdevRequest request, uint8_t& byte) = 0;
  // A small text file such as a /proc entry.
  virtual FileText ReadFile(const std::string& path) = 0;
  // The entries of a directory such as a /proc one.
  virtual DirectoryEntries ListDirectory(const std::string& path) = 0;
  // Whether a path exists: 0, or the error of looking it up.
  virtual int Stat(const std::string& path) = 0;
  // Direct access to count I/O ports from the first on (on) or its end (off).
  virtual int Ioperm(uint16_t first, unsigned count, bool on) = 0;
  virtual uint8_t Inb(uint16_t address) = 0;
  virtual void Outb(uint16_t address, uint8_t value) = 0;
  // CLOCK_MONOTONIC in nanoseconds.
  virtual uint64_t MonotonicNanoseconds() = 0;
  // A blocking call still waiting returns EINTR every so long from now on;
  // 0 cancels.
  virtual void InterruptEvery(uint64_t nanoseconds) = 0;
  // Sleeps so long, or less when a signal comes; at once when a break came
  // in and is not yet acted on.
  virtual void Sleep(uint64_t nanoseconds) = 0;
  // capget and capset for the process itself.
  virtual int GetCapabilities(CapabilitySets& sets) = 0;
  virtual int SetCapabilities(const CapabilitySets& sets) = 0;
};

// The running kernel.
KernelPorts& LinuxKernel();
