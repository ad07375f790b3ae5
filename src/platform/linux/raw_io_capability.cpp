#include "platform/linux/raw_io_capability.h"

int GiveUpRawIo(KernelPorts& kernel) {
  constexpr uint64_t kRawIo = uint64_t{1} << kRawIoCapability;
  CapabilitySets sets;
  if (int error = kernel.GetCapabilities(sets)) return error;
  if (((sets.effective | sets.permitted) & kRawIo) == 0) return 0;
  sets.effective &= ~kRawIo;
  sets.permitted &= ~kRawIo;
  return kernel.SetCapabilities(sets);
}
