#pragma once
#include "platform/linux/kernel_seam.h"

// CAP_SYS_RAWIO (linux/capability.h).
constexpr int kRawIoCapability = 17;

// Takes CAP_SYS_RAWIO out of the effective and permitted sets, for good:
// once the port is had, nothing else in the run needs the processor's port
// instructions, even as root. The other capabilities stay. Gives 0, also for
// a process that never had it, or the error of capget or capset.
int GiveUpRawIo(KernelPorts& kernel);
