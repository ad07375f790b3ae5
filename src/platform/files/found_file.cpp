#include "platform/files/found_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/run/program_end.h"

namespace {

// Where a symbolic link leads in the end, or what it holds when that cannot
// be made out (a link that leads nowhere).
std::string LinkTarget(const std::string& name) {
  if (char* resolved = realpath(name.c_str(), nullptr)) {
    std::string target = resolved;
    free(resolved);
    return target;
  }
  std::string held(PATH_MAX, '\0');
  ssize_t length = readlink(name.c_str(), held.data(), held.size());
  held.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return held;
}

}  // namespace

FoundFile FindFile(const std::string& name) {
  if (name.find('\0') != std::string::npos) return {};
  struct stat status;
  if (stat(name.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return {};
    FoundFile found{true, static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                    S_ISREG(status.st_mode), static_cast<int64_t>(status.st_size)};
    struct stat link;
    if (lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) found.linkLeadsTo = LinkTarget(name);
    return found;
  }
  // Any other failure leaves open whether the file is there: taken for
  // missing, a read would overwrite it unasked.
  if (errno != ENOENT && errno != ENOTDIR) IoError(errno, name + ": stat");
  return {};
}
