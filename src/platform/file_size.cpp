#include "platform/file_size.h"

#include <sys/stat.h>

#include <cerrno>
#include <limits>

#include "platform/program_end.h"

int32_t FileLength(const std::string& name) {
  struct stat status = {};
  if (stat(name.c_str(), &status) != 0) IoError(errno, name);
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(status.st_size > kLargest ? kLargest : status.st_size);
}
