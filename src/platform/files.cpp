#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/break_signal.h"
#include "platform/line_limit.h"
#include "platform/program_end.h"

namespace {

constexpr size_t kTextChunk = 64 * 1024;
constexpr char kEndMark = '\x1a';
// The error of a name that leads to another file than the one found.
constexpr int kFileReplaced = ESTALE;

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

}  // namespace

// ByteFile

ByteFile::~ByteFile() { CloseQuietly(descriptor_); }

bool ByteFile::OpenForReading(const std::string& name, bool check) {
  RequireClosed(descriptor_, name);
  name_ = name;
  readAhead_.clear();
  readPosition_ = 0;
  // With check set a failed open ends the run inside the helper; otherwise the caller gets false
  // and must test it.
  if (check) {
    descriptor_ = OpenForReadingOrEnd(name);
    return true;
  }
  descriptor_ = OpenFile(name, O_RDONLY);
  return descriptor_ >= 0;
}

void ByteFile::OpenForReading(const std::string& name, const FoundFile& found) {
  RequireClosed(descriptor_, name);
  name_ = name;
  readAhead_.clear();
  readPosition_ = 0;
  descriptor_ = OpenFoundOrEnd(name, found);
}

void ByteFile::Create(const std::string& name, const FoundFile& found) {
  RequireClosed(descriptor_, name);
  name_ = name;
  readAhead_.clear();
  readPosition_ = 0;
  writeBehind_.clear();
  descriptor_ = CreateOrEnd(name, found);
}

uint8_t ByteFile::ReadByte() {
  if (readPosition_ == readAhead_.size()) {
    readAhead_.resize(kReadAhead);
    // Grown to full size for the read, then cut to what arrived: if 10 bytes came, the eleventh
    // call reads again. Nothing arriving means the end of the file.
    readAhead_.resize(ReadOrEnd(descriptor_, readAhead_.data(), kReadAhead, name_));
    readPosition_ = 0;
    if (readAhead_.empty()) RunError(kReadPastEnd, name_ + ": read past the end");
  }
  return static_cast<uint8_t>(readAhead_[readPosition_++]);
}

void ByteFile::WriteByte(uint8_t value) {
  writeBehind_.push_back(static_cast<char>(value));
  if (writeBehind_.size() >= kWriteBehind) Flush();
}

void ByteFile::Flush() {
  std::string bytes;
  bytes.swap(writeBehind_);  // a failed write does not leave them to be written again
  if (!bytes.empty()) WriteOrEnd(descriptor_, bytes.data(), bytes.size(), name_);
}

// Asks the OS, so bytes still waiting in writeBehind_ are not counted.
int64_t ByteFile::Size() {
  struct stat status;
  if (fstat(descriptor_, &status) != 0) IoError(errno, name_ + ": size");
  return static_cast<int64_t>(status.st_size);
}

void ByteFile::Close() {
  // Must come before the descriptor is released. If the write ends the run, the destructor still
  // closes the file.
  Flush();
  CloseOrEnd(descriptor_, name_);
}

// TextFile

TextFile::~TextFile() { CloseQuietly(descriptor_); }  // an unfinished line is dropped

void TextFile::OpenForReading(const std::string& name, const FoundFile& found) {
  StartAfresh(name);
  descriptor_ = OpenFoundOrEnd(name, found);
}

void TextFile::Create(const std::string& name, const FoundFile& found) {
  StartAfresh(name);
  descriptor_ = CreateOrEnd(name, found);
}

void TextFile::StartAfresh(const std::string& name) {
  RequireClosed(descriptor_, name);
  name_ = name;
  buffer_.clear();
  position_ = 0;
  endMark_ = false;
  physicalEnd_ = false;
  pending_.clear();
  wholeLines_ = 0;
}

bool TextFile::Fill() {
  // The end is remembered, because another read on a terminal or FIFO could wait again or bring
  // more.
  if (physicalEnd_) return false;
  // A file of junk, or one that never ends (/dev/zero), must not keep a
  // break from being heard: it is checked at every chunk, inside a long line
  // and between short ones.
  CheckBreak();
  buffer_.resize(kTextChunk);
  buffer_.resize(ReadOrEnd(descriptor_, buffer_.data(), kTextChunk, name_));
  position_ = 0;
  physicalEnd_ = buffer_.empty();
  return !physicalEnd_;
}

bool TextFile::AtEnd() {
  if (endMark_) return true;
  if (position_ == buffer_.size() && !Fill()) return true;
  // The mark is not consumed and endMark_ stays set, so nothing behind it in the file is
  // delivered.
  endMark_ = buffer_[position_] == kEndMark;
  return endMark_;
}

std::string TextFile::ReadLine() {
  if (AtEnd()) RunError(kReadPastEnd, name_ + ": read past the end");
  std::string line;
  // A last line without a line end is ended by AtEnd and returned like the others.
  while (!AtEnd()) {
    char character = buffer_[position_++];
    if (character == '\n') break;
    if (character == '\r') {
      // \r\n counts as one line end and a lone \r as one too. AtEnd refills first, so a pair split
      // between two chunks is still recognised.
      if (!AtEnd() && buffer_[position_] == '\n') ++position_;
      break;
    }
    // Characters beyond the limit are read and dropped, so the next call starts at the next real
    // line and not in the rest of this one.
    if (line.size() < kLineLimit) line += character;
  }
  return line;
}

void TextFile::WriteText(const std::string& text) { pending_ += text; }

void TextFile::WriteLineEnd() {
  pending_ += "\r\n";
  // Marks how much of pending_ is finished lines. After "AB", a line end and "C" it is 4: Flush
  // writes those 4 bytes and keeps the C until its line ends or the file is closed.
  wholeLines_ = pending_.size();
  if (wholeLines_ >= kWriteBehind) Flush();
}

void TextFile::Flush() { WritePending(wholeLines_); }

// A failed write does not leave the text to be written again.
void TextFile::WritePending(size_t size) {
  std::string text = pending_.substr(0, size);
  pending_.erase(0, size);
  wholeLines_ = 0;
  if (!text.empty()) WriteOrEnd(descriptor_, text.data(), text.size(), name_);
}

void TextFile::Close() {
  WritePending(pending_.size());
  CloseOrEnd(descriptor_, name_);
}

// Existence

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

std::optional<std::vector<uint8_t>> ReadUnsizedFile(const std::string& name,
                                                    const FoundFile& found, size_t limit) {
  // No value means a regular file, which was not opened here; an empty vector means a file that
  // was read and gave nothing.
  if (found.regular) return std::nullopt;
  int descriptor = OpenFoundOrEnd(name, found);
  std::vector<uint8_t> bytes(limit);
  size_t filled = 0;
  // A pipe may give less than asked, so reading goes on to the end or the limit. A result of
  // exactly limit bytes may therefore be only the start of the data.
  while (filled < limit) {
    char* end = reinterpret_cast<char*>(bytes.data()) + filled;
    size_t count = ReadOrEnd(descriptor, end, limit - filled, name);
    if (count == 0) break;
    filled += count;
  }
  bytes.resize(filled);
  CloseOrEnd(descriptor, name);
  return bytes;
}
