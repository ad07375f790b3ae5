#include "platform/files/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/found_opening.h"
#include "platform/retried_calls.h"
#include "platform/run/break_signal.h"
#include "platform/run/program_end.h"

namespace {

// The error of a name that no longer leads where it led when it was looked
// at: the file held is not the one the name stands for by now.
constexpr int kFileReplaced = ESTALE;

// Between the existence test and the opening the name may have been made to
// lead elsewhere (a file put in place of the one found, a link, a FIFO, a
// device, a directory of the path swapped for a link): the run ends before
// anything is opened.
void RequireAsFound(const std::string& name, const FoundFile& found) {
  NameNow now = LookAgain(name, found);
  if (now == NameNow::AsFound) return;
  if (now == NameNow::Unknown) IoError(errno, name + ": stat");
  if (!found.exists)
    IoError(kFileReplaced, name + ": no longer lies in the directory it was looked at in; nothing made");
  if (now == NameNow::Nowhere)
    IoError(ENOENT, name + ": leads to no file any more; the file looked at is left untouched");
  IoError(kFileReplaced, name + ": leads to another file than when it was looked at; left untouched");
}

int OpenAsFoundOrEnd(const std::string& name, const FoundFile& found, int access) {
  RequireAsFound(name, found);
  int descriptor = OpenFoundFile(found, access, FifoOpen::Waits);
  if (descriptor < 0) IoError(errno, name + ": open");
  return descriptor;
}

// O_EXCL writes through no file and no link, dangling or not, that came
// since.
int CreateNewOrEnd(const std::string& name, const FoundFile& found) {
  RequireRoomForNewFile(name, found);
  RequireAsFound(name, found);
  int descriptor = CreateInFoundDirectory(name, found, O_WRONLY);
  if (descriptor >= 0) return descriptor;
  int error = errno;
  if (error == EEXIST)
    IoError(EEXIST, name + ": create: a file or a symbolic link of that name is in the way");
  IoError(error, name + ": create");
}

}  // namespace

// Like open(2), by the name; a directory is no file here, and a name
// holding a NUL cannot be passed to the OS whole, so it names no file. The
// open waits for nothing (a FIFO's other end, a line's carrier); the
// descriptor does.
int OpenFile(const std::string& name, int flags) {
  if (name.find('\0') != std::string::npos) {
    errno = ENOENT;
    return -1;
  }
  int descriptor;
  while ((descriptor = OpenRetried(AT_FDCWD, name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666)) <
             0 &&
         errno == EINTR)
    CheckBreak();
  if (descriptor < 0) return -1;
  struct stat status;
  int error = fstat(descriptor, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
  int blocking = fcntl(descriptor, F_GETFL);
  if (error == 0 && (blocking < 0 || fcntl(descriptor, F_SETFL, blocking & ~O_NONBLOCK) != 0)) error = errno;
  if (error == 0) return descriptor;
  close(descriptor);
  errno = error;
  return -1;
}

int OpenForReadingOrEnd(const std::string& name) {
  int descriptor = OpenFile(name, O_RDONLY);
  if (descriptor < 0) IoError(errno, name + ": open");
  return descriptor;
}

int OpenFoundOrEnd(const std::string& name, const FoundFile& found) {
  if (!found.exists) IoError(ENOENT, name + ": open");
  return OpenAsFoundOrEnd(name, found, O_RDONLY);
}

// A name found free gets a new file in the directory looked at. A file
// found is opened again through what the test holds, and only then
// emptied.
int CreateOrEnd(const std::string& name, const FoundFile& found) {
  if (!found.exists) return CreateNewOrEnd(name, found);
  int descriptor = OpenAsFoundOrEnd(name, found, O_WRONLY);
  if (found.regular && ftruncate(descriptor, 0) != 0) {
    int error = errno;
    close(descriptor);
    IoError(error, name + ": truncate");
  }
  return descriptor;
}

void RequireRoomForNewFile(const std::string& name, const FoundFile& found) {
  if (!found.exists && !found.directory.Held()) IoError(found.directoryError, name + ": create");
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
  int error = WriteWhole(descriptor, std::string_view(bytes, size));
  if (error == EINTR) CheckBreak();
  if (error != 0) IoError(error, name + ": write");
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
