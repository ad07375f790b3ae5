#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/found_file.h"
#include "platform/run/program_end.h"

// Files are written through a buffer of a few KB, handed to the OS when it
// is full and at Close; WritingInto writes it at every other end of the run.
constexpr size_t kWriteBehind = 4096;

// A file of bytes.
class ByteFile {
 public:
  ByteFile() = default;
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;
  ~ByteFile();
  // With check false a failure gives false instead of ending the run.
  bool OpenForReading(const std::string& name, bool check = true);
  // The file that was found, and nothing else, or the run ends.
  void OpenForReading(const std::string& name, const FoundFile& found);
  // Where none was found a new file, else the one found, emptied; the run
  // ends with nothing touched when the name leads elsewhere by now.
  void Create(const std::string& name, const FoundFile& found);
  uint8_t ReadByte();
  void WriteByte(uint8_t value);
  // Hands the bytes written so far to the OS.
  void Flush();
  int64_t Size();
  void Close();

 private:
  static constexpr size_t kReadAhead = 4096;
  int descriptor_ = -1;
  std::string name_;
  std::string readAhead_;  // read from the file, not yet handed out
  size_t readPosition_ = 0;
  std::string writeBehind_;  // written, not yet handed to the OS
};

// A file of text lines: read buffered, a line ends at LF, CR LF or CR, 1Ah
// ends the file; lines are written with CR LF.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();
  void OpenForReading(const std::string& name, const FoundFile& found);
  void Create(const std::string& name, const FoundFile& found);
  bool AtEnd();
  // At most 255 characters; the rest of a longer line is skipped.
  std::string ReadLine();
  // Whether the line last read had more characters than it gave.
  bool LastLineCut() const { return lastLineCut_; }
  void WriteText(const std::string& text);
  void WriteLineEnd();
  // Hands the whole lines written so far to the OS.
  void Flush();
  // The lines and an unfinished last one.
  void Close();

 private:
  void StartAfresh(const std::string& name);
  bool Fill();
  void WritePending(size_t size);
  int descriptor_ = -1;
  std::string name_;
  std::string buffer_;
  size_t position_ = 0;
  bool endMark_ = false;
  bool physicalEnd_ = false;
  bool lastLineCut_ = false;
  std::string pending_;
  size_t wholeLines_ = 0;  // how much of pending_ ends with a line end
};

// The bytes of the file found when it has no size to measure (a pipe, a
// FIFO, a device), read to its end, or to limit bytes when it holds more;
// none for a regular file, which is read where it is used.
std::optional<std::vector<uint8_t>> ReadUnsizedFile(const std::string& name,
                                                    const FoundFile& found, size_t limit);

// What a regular file found begins with, up to limit bytes, looked at
// before the job; empty where it cannot be opened or read now: the job then
// meets that error itself, where it always has.
std::string PeekFoundFile(const FoundFile& found, size_t limit);

// Runs the steps that write a job's file. An end of the run that comes
// meanwhile (Esc, a break, a runtime error) first hands the file's buffer to
// the OS, so that the file holds every byte written, as at Close; a write
// that fails then ends a run that had no failure yet by its runtime error.
template <typename File, typename Steps>
void WritingInto(File& file, Steps steps) {
  try {
    steps();
  } catch (const ProgramEnd& end) {
    ProgramEnd standing = end;
    try {
      file.Flush();
    } catch (const ProgramEnd& later) {
      standing = StandingEnd(end, later);
    }
    throw standing;
  }
}
