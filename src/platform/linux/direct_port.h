#pragma once
#include <cstdint>
#include <optional>

#include "platform/linux/kernel_seam.h"
#include "platform/linux/parport_table.h"

// A port reached by the processor's own port instructions, for a machine
// where ppdev cannot be had but the process may touch I/O ports (root or
// CAP_SYS_RAWIO). Every access is a real one, all control bits as written.
// A port's ECR, where it has one, is put in the standard mode for the job
// and given its value back at the end.
class DirectPort {
 public:
  // Nothing when the kernel refuses access to the port's three addresses or
  // to its ECR.
  static std::optional<DirectPort> Grant(KernelPorts& kernel, uint16_t base,
                                         std::optional<uint16_t> ecr = std::nullopt);

  uint8_t Read(PortRegister reg);
  void Write(PortRegister reg, uint8_t value);
  // Gives the access back; later calls do nothing.
  void Release();

 private:
  DirectPort(KernelPorts& kernel, uint16_t base) : kernel_(&kernel), base_(base) {}
  uint16_t Address(PortRegister reg) const;
  void TakeEcr(uint16_t ecr);

  KernelPorts* kernel_;
  uint16_t base_;
  bool granted_ = true;
  std::optional<uint16_t> ecr_;
  uint8_t foundEcr_ = 0;
};
