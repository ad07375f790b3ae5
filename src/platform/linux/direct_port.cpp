#include "platform/linux/direct_port.h"

namespace {

// ECR bits 7 to 5 are the mode, 000 the standard one, whose data lines are
// always driven; bit 3 lets DMA run. The interrupt bits stay as found.
constexpr uint8_t kEcrModeAndDma = 0xE8;

}  // namespace

std::optional<DirectPort> DirectPort::Grant(KernelPorts& kernel, uint16_t base,
                                            std::optional<uint16_t> ecr) {
  if (kernel.Ioperm(base, kPortRegisters, true) != 0) return std::nullopt;
  DirectPort port(kernel, base);
  if (ecr) {
    if (kernel.Ioperm(*ecr, 1, true) != 0) {
      port.Release();
      return std::nullopt;
    }
    port.TakeEcr(*ecr);
  }
  return port;
}

void DirectPort::TakeEcr(uint16_t ecr) {
  ecr_ = ecr;
  foundEcr_ = kernel_->Inb(ecr);
  kernel_->Outb(ecr, static_cast<uint8_t>(foundEcr_ & ~kEcrModeAndDma));
}

uint16_t DirectPort::Address(PortRegister reg) const {
  return static_cast<uint16_t>(base_ + static_cast<uint16_t>(reg));
}

uint8_t DirectPort::Read(PortRegister reg) { return kernel_->Inb(Address(reg)); }

void DirectPort::Write(PortRegister reg, uint8_t value) { kernel_->Outb(Address(reg), value); }

void DirectPort::Release() {
  if (!granted_) return;
  granted_ = false;
  if (ecr_) {
    kernel_->Outb(*ecr_, foundEcr_);
    kernel_->Ioperm(*ecr_, 1, false);
  }
  kernel_->Ioperm(base_, kPortRegisters, false);
}
