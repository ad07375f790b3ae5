#include "platform/files/found_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/files/descriptor_path.h"
#include "platform/retried_calls.h"
#include "platform/run/program_end.h"

namespace {

// A look that fails otherwise than by a name that leads nowhere leaves open
// whether the file is there: taken for missing, a read would overwrite it
// unasked.
void RequireLookedAt(const std::string& name) {
  if (errno != ENOENT && errno != ENOTDIR) IoError(errno, name + ": stat");
}

// Where the held file is, as the kernel names it; where that cannot be made
// out, what the link holds.
std::string PlaceOf(int file, int directory, const std::string& last) {
  std::string place(PATH_MAX, '\0');
  ssize_t length = readlink(DescriptorPath(file).c_str(), place.data(), place.size());
  if (length <= 0) length = readlinkat(directory, last.c_str(), place.data(), place.size());
  place.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return place;
}

void TakeStatus(FoundFile& found, const struct stat& status) {
  found.exists = true;
  found.device = static_cast<uint64_t>(status.st_dev);
  found.inode = static_cast<uint64_t>(status.st_ino);
  found.regular = S_ISREG(status.st_mode);
  found.fifo = S_ISFIFO(status.st_mode);
  found.symbolicLink = S_ISLNK(status.st_mode);
  found.size = static_cast<int64_t>(status.st_size);
  found.links = static_cast<uint64_t>(status.st_nlink);
}

// Opens the name's last part in the held directory with O_PATH. The name
// itself is opened first, not followed: a name that is no link is held
// from that one look. A link is then followed, and what it led to is held.
HeldDescriptor HoldLastPart(const std::string& name, FoundFile& found, const NameParts& parts) {
  int directory = found.directory.Get();
  HeldDescriptor file(OpenRetried(directory, parts.last.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!file.Held()) return file;
  struct stat status;
  if (fstat(file.Get(), &status) != 0) IoError(errno, name + ": stat");
  if (!S_ISLNK(status.st_mode) || !found.followed) return file;
  HeldDescriptor target(OpenRetried(directory, parts.last.c_str(), O_PATH | O_CLOEXEC));
  int error = errno;
  if (target.Held()) found.linkLeadsTo = PlaceOf(target.Get(), directory, parts.last);
  file = HeldDescriptor();
  errno = error;  // of the open that failed, for the caller
  return target;
}

FoundFile Look(const std::string& name, bool follow) {
  FoundFile found;
  found.followed = follow;
  if (name.empty() || name.find('\0') != std::string::npos) {
    found.directoryError = ENOENT;  // names no file, and none can be made
    return found;
  }
  NameParts parts = SplitName(name);
  found.directory =
      HeldDescriptor(OpenRetried(AT_FDCWD, parts.directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!found.directory.Held()) {
    RequireLookedAt(name);
    found.directoryError = errno;
    return found;
  }
  HeldDescriptor file = HoldLastPart(name, found, parts);
  if (!file.Held()) {
    RequireLookedAt(name);
    return found;
  }
  struct stat status;
  if (fstat(file.Get(), &status) != 0) IoError(errno, name + ": stat");
  if (S_ISDIR(status.st_mode)) {
    found.linkLeadsTo.clear();
    return found;  // no file: a job that makes one there finds the directory in the way
  }
  TakeStatus(found, status);
  found.file = std::move(file);
  return found;
}

}  // namespace

NameParts SplitName(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {".", name};
  std::string last = name.substr(slash + 1);
  return {name.substr(0, slash + 1), last.empty() ? "." : last};
}

FoundFile FindFile(const std::string& name) { return Look(name, true); }

FoundFile FindFileItself(const std::string& name) { return Look(name, false); }
