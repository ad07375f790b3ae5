#include "platform/files/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/run/break_signal.h"
#include "platform/run/program_end.h"

namespace {

// The error of a name that leads to another file than the one found.
constexpr int kFileReplaced = ESTALE;

bool SameFile(const struct stat& status, const FoundFile& found) {
  return static_cast<uint64_t>(status.st_dev) == found.device &&
         static_cast<uint64_t>(status.st_ino) == found.inode;
}

// Between the existence test and the opening the name may have been made to
// lead elsewhere (a link planted in a shared directory): the file opened must
// be the one found.
void RequireFound(int descriptor, const std::string& name, const FoundFile& found) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) {
    int error = errno;
    close(descriptor);
    IoError(error, name + ": stat");
  }
  if (SameFile(status, found)) return;
  close(descriptor);
  IoError(kFileReplaced, name + ": leads to another file than when it was looked at; left untouched");
}

}  // namespace

// Like open(2); a directory is no file here, and a name holding a NUL cannot
// be passed to the OS whole, so it names no file.
int OpenFile(const std::string& name, int flags) {
  if (name.find('\0') != std::string::npos) {
    errno = ENOENT;
    return -1;
  }
  int descriptor;
  // A FIFO waits in open for its other end: a break must still be heard.
  while ((descriptor = open(name.c_str(), flags | O_CLOEXEC, 0666)) < 0 && errno == EINTR)
    CheckBreak();
  if (descriptor < 0) return -1;
  struct stat status;
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(descriptor);
    errno = EISDIR;
    return -1;
  }
  return descriptor;
}

int OpenForReadingOrEnd(const std::string& name) {
  int descriptor = OpenFile(name, O_RDONLY);
  if (descriptor < 0) IoError(errno, name + ": open");
  return descriptor;
}

int OpenFoundOrEnd(const std::string& name, const FoundFile& found) {
  int descriptor = OpenForReadingOrEnd(name);
  RequireFound(descriptor, name, found);
  return descriptor;
}

// A name found free gets a new file: O_EXCL writes through no file and no
// link, dangling or not, that came since. A file found is opened as it is,
// checked, and only then emptied.
int CreateOrEnd(const std::string& name, const FoundFile& found) {
  if (!found.exists) {
    int descriptor = OpenFile(name, O_WRONLY | O_CREAT | O_EXCL);
    if (descriptor >= 0) return descriptor;
    int error = errno;
    struct stat status;
    if (error == EEXIST && stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) error = EISDIR;
    if (error == EEXIST)
      IoError(EEXIST, name + ": create: a file or a symbolic link of that name is in the way");
    IoError(error, name + ": create");
  }
  int descriptor = OpenFile(name, O_WRONLY);
  if (descriptor < 0) IoError(errno, name + ": open");
  RequireFound(descriptor, name, found);
  struct stat status;
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && ftruncate(descriptor, 0) != 0) {
    int error = errno;
    close(descriptor);
    IoError(error, name + ": truncate");
  }
  return descriptor;
}

void RequireClosed(int descriptor, const std::string& name) {
  if (descriptor >= 0) ConsistencyStop(name + ": opened while open");
}

// Reads what is there, up to size bytes; 0 at the end of the file. A read
// or write that waits (a FIFO, a pipe) is ended by a break.
size_t ReadOrEnd(int descriptor, char* buffer, size_t size, const std::string& name) {
  for (;;) {
    ssize_t count = read(descriptor, buffer, size);
    if (count >= 0) return static_cast<size_t>(count);
    if (errno != EINTR) IoError(errno, name + ": read");
    CheckBreak();
  }
}

void WriteOrEnd(int descriptor, const char* bytes, size_t size, const std::string& name) {
  while (size > 0) {
    ssize_t count = write(descriptor, bytes, size);
    if (count < 0 && errno == EINTR) {
      CheckBreak();
      continue;
    }
    if (count < 0) IoError(errno, name + ": write");
    if (count == 0) IoError(ENOSPC, name + ": write");
    bytes += count;
    size -= static_cast<size_t>(count);
  }
}

void CloseOrEnd(int& descriptor, const std::string& name) {
  int result = close(descriptor);
  int error = errno;
  descriptor = -1;  // released even when close reports an error
  if (result != 0) IoError(error, name + ": close");
}

void CloseQuietly(int& descriptor) {
  if (descriptor >= 0) close(descriptor);
  descriptor = -1;
}
