#pragma once
#include <cstdint>

#include "platform/files/found_file.h"

// The found file's size in bytes as a cell count: at most the largest 32-bit
// count, so that a huge file cannot pass as a small one. Measured by the
// existence test's own look, so that it is the size of the file the job
// opens.
int32_t FileLength(const FoundFile& found);
