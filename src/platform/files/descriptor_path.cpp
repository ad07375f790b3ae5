#include "platform/files/descriptor_path.h"

std::string DescriptorPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }
