/*
 * Keeps a simulated EPROM's cells in a file, with the cell's address as the byte's offset. Open
 * checks the size, reads what is there, fills the file up to the chip's size and returns the same
 * cells for use in memory. From then on WriteCell carries single changes to the file until Close.
 * Trouble with opening or reading refuses the run, while a failed write or close ends it as an I/O
 * error.
 */
#include "workbench/chip_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/retried_calls.h"
#include "platform/run/program_end.h"
#include "workbench/own_file.h"
#include "workbench/refusal.h"

namespace {

constexpr uint8_t kErased = 0xFF;

// The whole buffer at the offset, or the run ends.
void WriteAt(int descriptor, const uint8_t* bytes, size_t count, off_t offset, const std::string& name) {
  int error = WriteWhole(descriptor, std::string_view(reinterpret_cast<const char*>(bytes), count), offset);
  if (error != 0) IoError(error, "--chip " + name + ": write");
}

}  // namespace

ChipFile::~ChipFile() {
  if (descriptor_ >= 0) close(descriptor_);
}

std::vector<uint8_t> ChipFile::Open(const std::string& name, uint32_t size,
                                    const std::string& typeName) {
  name_ = name;
  descriptor_ = OpenOwnFileToKeep("--chip", name);
  struct stat status;
  if (fstat(descriptor_, &status) != 0) RefuseRun("--chip " + name + ": " + std::strerror(errno));
  if (status.st_size > static_cast<off_t>(size)) {
    RefuseRun("--chip " + name + ": " + std::to_string(status.st_size) + " bytes, more than the " +
              typeName + "'s " + std::to_string(size) + " cells");
  }
  std::vector<uint8_t> cells = ReadAll(status.st_size);
  // The file is filled up from the count really read, so this comes before the resize hides that
  // count. With 1000 bytes read for 32768 cells, 31768 bytes of FFh go to offset 1000, and file
  // and memory then agree.
  FillUp(static_cast<int64_t>(cells.size()), size);
  cells.resize(size, kErased);
  return cells;
}

std::vector<uint8_t> ChipFile::ReadAll(int64_t length) {
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  size_t have = 0;
  while (have < bytes.size()) {
    // pread may give fewer bytes than asked for, so each round goes on at the offset reached so
    // far.
    ssize_t got = pread(descriptor_, bytes.data() + have, bytes.size() - have,
                        static_cast<off_t>(have));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RefuseRun("--chip " + name_ + ": " + std::strerror(errno));
    if (got == 0) break;  // shrunk meanwhile: the rest counts as erased
    have += static_cast<size_t>(got);
  }
  bytes.resize(have);
  return bytes;
}

void ChipFile::FillUp(int64_t from, uint32_t size) {
  if (from >= static_cast<int64_t>(size)) return;
  std::vector<uint8_t> erased(size - static_cast<size_t>(from), kErased);
  WriteAt(descriptor_, erased.data(), erased.size(), static_cast<off_t>(from), name_);
}

void ChipFile::WriteCell(uint32_t address, uint8_t value) {
  // Without an open file, as after Close, the write is silently dropped.
  if (descriptor_ < 0) return;
  WriteAt(descriptor_, &value, 1, static_cast<off_t>(address), name_);
}

void ChipFile::Close() {
  if (descriptor_ < 0) return;
  int result = close(descriptor_);
  int error = errno;
  // With -1 here, the destructor or a second Close does not close a descriptor number that may by
  // then belong to another file.
  descriptor_ = -1;  // released even when close reports an error
  if (result != 0) IoError(error, "--chip " + name_ + ": close");
}
