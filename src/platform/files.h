#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A file of bytes: each byte written reaches the file at once.
class ByteFile {
 public:
  ByteFile() = default;
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;
  ~ByteFile();
  // With check false a failure gives false instead of ending the run.
  bool OpenForReading(const std::string& name, bool check = true);
  void Create(const std::string& name);
  uint8_t ReadByte();
  void WriteByte(uint8_t value);
  int64_t Size();
  void Close();

 private:
  static constexpr size_t kReadAhead = 4096;
  int descriptor_ = -1;
  std::string name_;
  std::string readAhead_;  // read from the file, not yet handed out
  size_t readPosition_ = 0;
};

// A file of text lines: read buffered, a line ends at LF, CR LF or CR, 1Ah
// ends the file; lines are written with CR LF, each reaching the file at its
// line end.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();
  void OpenForReading(const std::string& name);
  void Create(const std::string& name);
  bool AtEnd();
  // At most 255 characters; the rest of a longer line is skipped.
  std::string ReadLine();
  void WriteText(const std::string& text);
  void WriteLineEnd();
  void Close();

 private:
  void StartAfresh(const std::string& name);
  bool Fill();
  void WritePending();
  int descriptor_ = -1;
  std::string name_;
  std::string buffer_;
  size_t position_ = 0;
  bool endMark_ = false;
  bool physicalEnd_ = false;
  std::string pending_;
};

// Whether a file of that name exists, readable or not. A directory is no file.
// Only a name that leads nowhere (ENOENT, ENOTDIR) is missing; a test that
// fails otherwise ends the run by runtime error, naming the file.
bool FileExists(const std::string& name);
