#pragma once
#include <string>

#include "platform/files/found_file.h"

// Opening what the existence test found, through what it holds: the rules
// that the job's file and the workbench's own files share. Each gives the
// descriptor, or -1 with errno; none ends the run.

// How an open of a FIFO meets a FIFO with no other end.
enum class FifoOpen {
  Waits,  // until the other end comes (a break still ends the wait)
  Fails,  // at once: ENXIO for a writer
};

// The file found, opened again with the access (O_RDONLY, O_WRONLY,
// O_RDWR) through the descriptor held, never by its name: the very file
// looked at. No controlling terminal is taken; the descriptor blocks as
// usual once open.
int OpenFoundFile(const FoundFile& found, int access, FifoOpen fifo);

// A new file at the name's last part, made in the directory held. Anything
// in the way, a file, a FIFO or a symbolic link (dangling or not), gives
// EEXIST, a directory EISDIR: none is opened or followed.
int CreateInFoundDirectory(const std::string& name, const FoundFile& found, int access);

// What the name leads to now, looked at as the existence test did.
enum class NameNow {
  AsFound,  // the file found or, for a missing file, the directory held
  Elsewhere,
  Nowhere,  // ENOENT, ENOTDIR
  Unknown,  // any other failure, errno set
};
NameNow LookAgain(const std::string& name, const FoundFile& found);
