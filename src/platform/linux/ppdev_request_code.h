#pragma once
#include "platform/linux/kernel_seam.h"

// The ioctl number of a ppdev request, as linux/ppdev.h defines it.
unsigned long PpdevRequestCode(PpdevRequest request);
