#include "platform/files/found_opening.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/files/descriptor_path.h"
#include "platform/retried_calls.h"
#include "platform/run/break_signal.h"

namespace {

constexpr int kOpening = O_NOCTTY | O_CLOEXEC;

bool SameFile(const struct stat& status, uint64_t device, uint64_t inode) {
  return static_cast<uint64_t>(status.st_dev) == device && static_cast<uint64_t>(status.st_ino) == inode;
}

// Open until done; a FIFO that waits for its other end still hears a break.
int OpenAgain(const std::string& path, int flags) {
  int descriptor;
  while ((descriptor = OpenRetried(AT_FDCWD, path.c_str(), flags)) < 0 && errno == EINTR) CheckBreak();
  return descriptor;
}

// The open is non-blocking; the descriptor is not.
int Blocking(int descriptor) {
  int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0) return descriptor;
  int error = errno;
  close(descriptor);
  errno = error;
  return -1;
}

}  // namespace

// The kernel opens /proc/self/fd/N as the file that descriptor holds, not
// by any name. What is opened is checked still: a /proc that is not the
// kernel's would not pass.
int OpenFoundFile(const FoundFile& found, int access, FifoOpen fifo) {
  int waiting = found.fifo && fifo == FifoOpen::Waits ? 0 : O_NONBLOCK;
  int descriptor = OpenAgain(DescriptorPath(found.file.Get()), access | kOpening | waiting);
  if (descriptor < 0) return -1;
  struct stat status;
  int error = fstat(descriptor, &status) != 0 ? errno : 0;
  if (error == 0 && !SameFile(status, found.device, found.inode)) error = ESTALE;
  if (error != 0) {
    close(descriptor);
    errno = error;
    return -1;
  }
  return Blocking(descriptor);
}

int CreateInFoundDirectory(const std::string& name, const FoundFile& found, int access) {
  int flags = access | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | kOpening;
  std::string last = SplitName(name).last;
  int descriptor = OpenRetried(found.directory.Get(), last.c_str(), flags, 0666);
  if (descriptor >= 0) return Blocking(descriptor);
  struct stat status;
  if (errno == EEXIST && fstatat(found.directory.Get(), last.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISDIR(status.st_mode))
    errno = EISDIR;
  return -1;
}

NameNow LookAgain(const std::string& name, const FoundFile& found) {
  struct stat status;
  int result;
  uint64_t device = found.device, inode = found.inode;
  if (found.exists) {
    result = found.followed ? stat(name.c_str(), &status) : lstat(name.c_str(), &status);
  } else {
    struct stat held;
    if (fstat(found.directory.Get(), &held) != 0) return NameNow::Unknown;
    device = static_cast<uint64_t>(held.st_dev);
    inode = static_cast<uint64_t>(held.st_ino);
    result = stat(SplitName(name).directory.c_str(), &status);
  }
  if (result != 0) return errno == ENOENT || errno == ENOTDIR ? NameNow::Nowhere : NameNow::Unknown;
  return SameFile(status, device, inode) ? NameNow::AsFound : NameNow::Elsewhere;
}
