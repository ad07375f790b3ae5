#pragma once
#include <cstdint>
#include <optional>
#include <string>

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

class KernelPorts {
 public:
  virtual ~KernelPorts() = default;
  // Opens a device for reading and writing.
  virtual OpenedFile Open(const std::string& path) = 0;
  virtual void Close(int descriptor) = 0;
  // The byte carries the value written, or receives the value read; requests
  // without an argument ignore it.
  virtual int Ioctl(int descriptor, PpdevRequest request, uint8_t& byte) = 0;
  // A small text file such as a /proc entry; nothing when it cannot be read.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  // Direct access to count I/O ports from the first on (on) or its end (off).
  virtual int Ioperm(uint16_t first, unsigned count, bool on) = 0;
  virtual uint8_t Inb(uint16_t address) = 0;
  virtual void Outb(uint16_t address, uint8_t value) = 0;
  // CLOCK_MONOTONIC in nanoseconds.
  virtual uint64_t MonotonicNanoseconds() = 0;
};

// The running kernel.
KernelPorts& LinuxKernel();
