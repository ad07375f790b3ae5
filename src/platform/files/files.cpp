#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_descriptor.h"
#include "platform/files/found_opening.h"
#include "platform/line_limit.h"
#include "platform/run/break_signal.h"
#include "platform/run/program_end.h"

namespace {

constexpr size_t kTextChunk = 64 * 1024;
constexpr char kEndMark = '\x1a';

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
    readAhead_.resize(ReadOrEnd(descriptor_, readAhead_.data(), kReadAhead, name_));
    readPosition_ = 0;
    if (readAhead_.empty()) RunError(kExitReadPastEnd, name_ + ": read past the end");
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

int64_t ByteFile::Size() {
  struct stat status;
  if (fstat(descriptor_, &status) != 0) IoError(errno, name_ + ": size");
  return static_cast<int64_t>(status.st_size);
}

void ByteFile::Close() {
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
  lastLineCut_ = false;
  pending_.clear();
  wholeLines_ = 0;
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
  if (AtEnd()) RunError(kExitReadPastEnd, name_ + ": read past the end");
  std::string line;
  lastLineCut_ = false;
  while (!AtEnd()) {
    char character = buffer_[position_++];
    if (character == '\n') break;
    if (character == '\r') {
      if (!AtEnd() && buffer_[position_] == '\n') ++position_;
      break;
    }
    if (line.size() < kLineLimit)
      line += character;
    else
      lastLineCut_ = true;
  }
  return line;
}

void TextFile::WriteText(const std::string& text) { pending_ += text; }

void TextFile::WriteLineEnd() {
  pending_ += "\r\n";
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

std::optional<std::vector<uint8_t>> ReadUnsizedFile(const std::string& name,
                                                    const FoundFile& found, size_t limit) {
  if (found.regular) return std::nullopt;
  int descriptor = OpenFoundOrEnd(name, found);
  std::vector<uint8_t> bytes(limit);
  size_t filled = 0;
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

std::string PeekFoundFile(const FoundFile& found, size_t limit) {
  int descriptor = OpenFoundFile(found, O_RDONLY, FifoOpen::Fails);
  if (descriptor < 0) return "";
  std::string bytes(limit, '\0');
  ssize_t count = pread(descriptor, bytes.data(), limit, 0);
  CloseQuietly(descriptor);
  bytes.resize(count > 0 ? static_cast<size_t>(count) : 0);
  return bytes;
}
