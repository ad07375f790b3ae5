#pragma once
#include <string>

// The name under which the kernel hands out the very file a descriptor of
// this process holds (/proc/self/fd/N): opening it opens that file again,
// wherever it is now and whatever its name leads to by now.
std::string DescriptorPath(int descriptor);
