#pragma once
#include "platform/linux/kernel_seam.h"

// CAP_SYS_RAWIO (linux/capability.h).
constexpr int kRawIoCapability = 17;

// CAP_SYS_RAWIO is needed for one call, the port's ioperm. At the start it
// leaves the effective set and stays in the permitted one only; it is raised
// for that call and given up right after it, or as soon as the port is had
// through ppdev, which needs none. Each gives 0, also for a process that
// never had it, or the error of capget or capset; the other capabilities
// stay as they are.
int LowerRawIo(KernelPorts& kernel);
int RaiseRawIo(KernelPorts& kernel);
// Out of the effective and permitted sets, for good: the rest of the run can
// reach no other hardware, even as root.
int GiveUpRawIo(KernelPorts& kernel);
