#pragma once
#include <cstdint>
#include <optional>

#include "platform/linux/kernel_seam.h"
#include "platform/linux/parport_table.h"

// A port reached by the processor's own port instructions, for a machine
// where ppdev cannot be had but the process may touch I/O ports (root or
// CAP_SYS_RAWIO). Every access is a real one, all control bits as written.
class DirectPort {
 public:
  // Nothing when the kernel refuses access to the port's three addresses.
  static std::optional<DirectPort> Grant(KernelPorts& kernel, uint16_t base);

  uint8_t Read(PortRegister reg);
  void Write(PortRegister reg, uint8_t value);
  // Gives the access back; later calls do nothing.
  void Release();

 private:
  DirectPort(KernelPorts& kernel, uint16_t base) : kernel_(&kernel), base_(base) {}
  uint16_t Address(PortRegister reg) const;

  KernelPorts* kernel_;
  uint16_t base_;
  bool granted_ = true;
};
