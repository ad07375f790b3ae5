#pragma once
#include <cstddef>

// The longest line the program takes, from a file or the keyboard: the PC's
// strings hold 255 characters. The rest of a longer line is dropped.
constexpr size_t kLineLimit = 255;
