#include "platform/run/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/retried_calls.h"

void OpenClosedStandardDescriptors() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one: those below it are open by now.
    // Nothing to report to where it fails: the run goes on as before.
    int opened = OpenRetried(AT_FDCWD, "/dev/null", O_RDWR | O_NOCTTY);
    if (opened != -1 && opened != descriptor) close(opened);
  }
}
