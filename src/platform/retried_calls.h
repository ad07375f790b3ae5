#pragma once
#include <dirent.h>
#include <sys/types.h>

#include <cstddef>
#include <string_view>

// write(2) and open(2) as every room makes them: a call that the kernel only
// asks to make again is made again. EINTR is tried again at once, unless a
// break is pending: a break must end a call that waits (a FIFO, a pipe nobody
// reads), so the caller gets EINTR then and acts on the break. EAGAIN waits
// for room (a write polls for its descriptor to take bytes, an open sleeps a
// moment) and tries again, for at most kRoomWaitMs in all; then it stands.

// How long output that takes nothing is waited for: an EAGAIN, or the
// screen of a run that ends by a break.
inline constexpr int kRoomWaitMs = 1000;

// Where a write goes: on from the descriptor's offset, or at a given one.
inline constexpr off_t kAtDescriptorOffset = -1;

// One write (pwrite at an offset): the count written, or -1 with errno.
ssize_t WriteRetried(int descriptor, const void* bytes, size_t size,
                     off_t offset = kAtDescriptorOffset);
// All of the bytes: 0, or the error that stopped them (ENOSPC for a write
// that takes nothing without an error).
int WriteWhole(int descriptor, std::string_view bytes, off_t offset = kAtDescriptorOffset);
// openat(2), AT_FDCWD for a name alone: the descriptor, or -1 with errno.
int OpenRetried(int directory, const char* path, int flags, mode_t mode = 0);
// opendir(3): the directory, or null with errno.
DIR* OpenDirectoryRetried(const char* path);
