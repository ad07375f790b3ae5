/*
 * Moves one capability bit in or out of the process's effective and permitted sets by reading
 * both, changing that bit alone and writing them back only when they differ.
 */
#include "platform/linux/raw_io_capability.h"

namespace {

constexpr uint64_t kRawIo = uint64_t{1} << kRawIoCapability;

// Sets the capability's bit in the effective and permitted sets as given,
// where that changes anything.
int SetRawIo(KernelPorts& kernel, bool effective, bool permitted) {
  CapabilitySets sets;
  if (int error = kernel.GetCapabilities(sets)) return error;
  // With the bit in neither set there is nothing to drop, and raising it would ask for what the
  // kernel refuses.
  if ((sets.permitted & kRawIo) == 0 && (sets.effective & kRawIo) == 0) return 0;
  CapabilitySets wanted = sets;
  wanted.effective = effective ? sets.effective | kRawIo : sets.effective & ~kRawIo;
  wanted.permitted = permitted ? sets.permitted : sets.permitted & ~kRawIo;
  if (wanted.effective == sets.effective && wanted.permitted == sets.permitted) return 0;
  return kernel.SetCapabilities(wanted);
}

}  // namespace

int LowerRawIo(KernelPorts& kernel) { return SetRawIo(kernel, false, true); }

int RaiseRawIo(KernelPorts& kernel) { return SetRawIo(kernel, true, true); }

int GiveUpRawIo(KernelPorts& kernel) { return SetRawIo(kernel, false, false); }
