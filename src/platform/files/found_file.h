#pragma once
#include <cstdint>
#include <string>

// What the existence test found under a name: the file the job's opening must
// find again (where a link leads, the file at its end), or none, where the
// job makes a new one.
struct FoundFile {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  // A pipe, a FIFO or a device is none: it has no size to measure.
  bool regular = false;
  int64_t size = 0;  // in bytes, as the same look saw it
  // Where the name leads when it is a symbolic link; empty otherwise.
  std::string linkLeadsTo = {};
};

// Whether a file of that name exists, readable or not, and which it is. A
// directory is no file. Only a name that leads nowhere (ENOENT, ENOTDIR) is
// missing; a test that fails otherwise ends the run by runtime error, naming
// the file.
FoundFile FindFile(const std::string& name);
inline bool FileExists(const std::string& name) { return FindFile(name).exists; }
