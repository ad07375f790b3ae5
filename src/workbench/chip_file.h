#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The EPROM's cells kept in a file, one byte per cell, so that a later run
// finds what this one burnt.
class ChipFile {
 public:
  ChipFile() = default;
  ChipFile(const ChipFile&) = delete;
  ChipFile& operator=(const ChipFile&) = delete;
  ~ChipFile();

  // Opens the file, or creates it erased, following no link (see
  // own_file.h); a shorter file is filled up with FFh. Gives the cells.
  // Refuses the run when the file cannot be had, is no regular file or
  // holds more than size cells.
  std::vector<uint8_t> Open(const std::string& name, uint32_t size, const std::string& typeName);
  // One byte at once, so that a killed run keeps what it burnt. A failure
  // ends the run by runtime error: the file no longer holds what the chip
  // holds.
  void WriteCell(uint32_t address, uint8_t value);
  // At the run's end; a failure ends the run as a failed write does.
  void Close();

 private:
  std::vector<uint8_t> ReadAll(int64_t length);
  void FillUp(int64_t from, uint32_t size);
  int descriptor_ = -1;
  std::string name_;
};
