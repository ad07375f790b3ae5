#include "platform/files/file_size.h"

#include <limits>

int32_t FileLength(const FoundFile& found) {
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(found.size > kLargest ? kLargest : found.size);
}
