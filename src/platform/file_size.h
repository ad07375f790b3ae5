#pragma once
#include <cstdint>
#include <string>

// A file's size in bytes as a cell count: at most the largest 32-bit count,
// so that a huge file cannot pass as a small one.
int32_t FileLength(const std::string& name);
