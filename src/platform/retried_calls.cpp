#include "platform/retried_calls.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/run/break_signal.h"

namespace {

// An open that met EAGAIN has no descriptor to poll: it tries again this often.
constexpr int kOpenRetryMs = 10;

int64_t NowMs() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool Failed(ssize_t result) { return result < 0; }
bool Failed(const DIR* result) { return result == nullptr; }

// Makes the call until it succeeds or fails for good. The waits for room end
// at one deadline, so that a descriptor whose poll says ready while its
// write still says EAGAIN cannot hold the run.
template <typename Call>
auto Retried(int descriptor, Call call) {
  int64_t deadline = -1;
  for (;;) {
    auto result = call();
    if (!Failed(result) || (errno != EINTR && errno != EAGAIN)) return result;
    if (errno == EINTR) {
      if (BreakPending()) return result;
      continue;
    }
    int64_t now = NowMs();
    if (deadline < 0) deadline = now + kRoomWaitMs;
    if (now >= deadline) {
      errno = EAGAIN;
      return result;
    }
    int wait = static_cast<int>(deadline - now);
    pollfd output = {descriptor, POLLOUT, 0};
    bool polled = descriptor >= 0 ? poll(&output, 1, wait) >= 0
                                  : poll(nullptr, 0, std::min(wait, kOpenRetryMs)) >= 0;
    if (!polled && errno == EINTR && BreakPending()) return result;
  }
}

}  // namespace

ssize_t WriteRetried(int descriptor, const void* bytes, size_t size, off_t offset) {
  return Retried(descriptor, [&] {
    return offset == kAtDescriptorOffset ? write(descriptor, bytes, size)
                                         : pwrite(descriptor, bytes, size, offset);
  });
}

int WriteWhole(int descriptor, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    ssize_t count = WriteRetried(descriptor, bytes.data(), bytes.size(), offset);
    if (count < 0) return errno;
    if (count == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<size_t>(count));
    if (offset != kAtDescriptorOffset) offset += count;
  }
  return 0;
}

int OpenRetried(int directory, const char* path, int flags, mode_t mode) {
  return Retried(-1, [&] { return openat(directory, path, flags, mode); });
}

DIR* OpenDirectoryRetried(const char* path) {
  return Retried(-1, [&] { return opendir(path); });
}
