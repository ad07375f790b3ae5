#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/break_signal.h"
#include "platform/line_limit.h"
#include "platform/program_end.h"

namespace {

constexpr size_t kTextChunk = 64 * 1024;
constexpr char kEndMark = '\x1a';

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

int CreateOrEnd(const std::string& name) {
  int descriptor = OpenFile(name, O_WRONLY | O_CREAT | O_TRUNC);
  if (descriptor < 0) IoError(errno, name + ": create");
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
  if (check) {
    descriptor_ = OpenForReadingOrEnd(name);
    return true;
  }
  descriptor_ = OpenFile(name, O_RDONLY);
  return descriptor_ >= 0;
}

void ByteFile::Create(const std::string& name) {
  RequireClosed(descriptor_, name);
  name_ = name;
  readAhead_.clear();
  readPosition_ = 0;
  descriptor_ = CreateOrEnd(name);
}

uint8_t ByteFile::ReadByte() {
  if (readPosition_ == readAhead_.size()) {
    readAhead_.resize(kReadAhead);
    readAhead_.resize(ReadOrEnd(descriptor_, readAhead_.data(), kReadAhead, name_));
    readPosition_ = 0;
    if (readAhead_.empty()) RunError(kReadPastEnd, name_ + ": read past the end");
  }
  return static_cast<uint8_t>(readAhead_[readPosition_++]);
}

void ByteFile::WriteByte(uint8_t value) {
  char byte = static_cast<char>(value);
  WriteOrEnd(descriptor_, &byte, 1, name_);
}

int64_t ByteFile::Size() {
  struct stat status;
  if (fstat(descriptor_, &status) != 0) IoError(errno, name_ + ": size");
  return static_cast<int64_t>(status.st_size);
}

void ByteFile::Close() { CloseOrEnd(descriptor_, name_); }

// TextFile

TextFile::~TextFile() { CloseQuietly(descriptor_); }  // an unfinished line is dropped

void TextFile::OpenForReading(const std::string& name) {
  StartAfresh(name);
  descriptor_ = OpenForReadingOrEnd(name);
}

void TextFile::Create(const std::string& name) {
  StartAfresh(name);
  descriptor_ = CreateOrEnd(name);
}

void TextFile::StartAfresh(const std::string& name) {
  RequireClosed(descriptor_, name);
  name_ = name;
  buffer_.clear();
  position_ = 0;
  endMark_ = false;
  physicalEnd_ = false;
  pending_.clear();
}

bool TextFile::Fill() {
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
  endMark_ = buffer_[position_] == kEndMark;
  return endMark_;
}

std::string TextFile::ReadLine() {
  if (AtEnd()) RunError(kReadPastEnd, name_ + ": read past the end");
  std::string line;
  while (!AtEnd()) {
    char character = buffer_[position_++];
    if (character == '\n') break;
    if (character == '\r') {
      if (!AtEnd() && buffer_[position_] == '\n') ++position_;
      break;
    }
    if (line.size() < kLineLimit) line += character;
  }
  return line;
}

void TextFile::WriteText(const std::string& text) { pending_ += text; }

void TextFile::WriteLineEnd() {
  pending_ += "\r\n";
  WritePending();
}

void TextFile::WritePending() {
  std::string line;
  line.swap(pending_);  // a failed write does not leave the line to be written again
  WriteOrEnd(descriptor_, line.data(), line.size(), name_);
}

void TextFile::Close() {
  if (!pending_.empty()) WritePending();
  CloseOrEnd(descriptor_, name_);
}

// Existence

bool FileExists(const std::string& name) {
  if (name.find('\0') != std::string::npos) return false;
  struct stat status;
  if (stat(name.c_str(), &status) == 0) return !S_ISDIR(status.st_mode);
  // Any other failure leaves open whether the file is there: taken for
  // missing, a read would overwrite it unasked.
  if (errno != ENOENT && errno != ENOTDIR) IoError(errno, name + ": stat");
  return false;
}
