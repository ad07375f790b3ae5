#pragma once
#include <cstdint>
#include <string>

#include "platform/files/held_descriptor.h"

// What the existence test found under a name, held from then on: the file
// (where a link leads, the file at its end) and the directory that the
// name's last part is in. The job opens the file through what is held and
// makes a new one in the directory held, never by the name again; holding
// the file keeps its device and inode number its own, so that no file made
// later can pass for it.
struct FoundFile {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  // A pipe, a FIFO or a device is none: it has no size to measure.
  bool regular = false;
  // A FIFO's open waits for its other end.
  bool fifo = false;
  // Found as it is, not followed (FindFileItself): the name is a symbolic link.
  bool symbolicLink = false;
  int64_t size = 0;    // in bytes, as the same look saw it
  uint64_t links = 0;  // the file's hard links
  // Where the name leads when it is a symbolic link that was followed;
  // empty otherwise.
  std::string linkLeadsTo = {};
  // Opened with O_PATH: no permission asked, no device's open run, no FIFO
  // waited for.
  HeldDescriptor file = {};
  HeldDescriptor directory = {};
  // Why the directory could not be held (ENOENT, ENOTDIR): a new file
  // cannot be made there.
  int directoryError = 0;
  bool followed = true;  // how the name was looked at, for looking again
};

// Whether a file of that name exists, readable or not, and which it is; a
// symbolic link at the name is followed. A directory is no file. Only a
// name that leads nowhere (ENOENT, ENOTDIR) is missing; a test that fails
// otherwise ends the run by runtime error, naming the file.
FoundFile FindFile(const std::string& name);
// The same, but a symbolic link at the name's last part is found as the
// link itself, not followed.
FoundFile FindFileItself(const std::string& name);
inline bool FileExists(const std::string& name) { return FindFile(name).exists; }

// The name as the directory its last part is in and that last part; a name
// that ends in "/" is the directory itself (".").
struct NameParts {
  std::string directory;
  std::string last;
};
NameParts SplitName(const std::string& name);
