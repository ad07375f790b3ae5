#include "platform/linux/direct_port.h"

std::optional<DirectPort> DirectPort::Grant(KernelPorts& kernel, uint16_t base) {
  if (kernel.Ioperm(base, kPortRegisters, true) != 0) return std::nullopt;
  return DirectPort(kernel, base);
}

uint16_t DirectPort::Address(PortRegister reg) const {
  return static_cast<uint16_t>(base_ + static_cast<uint16_t>(reg));
}

uint8_t DirectPort::Read(PortRegister reg) { return kernel_->Inb(Address(reg)); }

void DirectPort::Write(PortRegister reg, uint8_t value) { kernel_->Outb(Address(reg), value); }

void DirectPort::Release() {
  if (!granted_) return;
  granted_ = false;
  kernel_->Ioperm(base_, kPortRegisters, false);
}
