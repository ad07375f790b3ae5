#include "platform/linux/posix_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/retried_calls.h"
#include "platform/run/break_signal.h"
#include "platform/run/crash_signal.h"
#include "platform/run/program_end.h"

namespace {

// A run that is ending by a break waits that long for a reader that takes no
// output (a pipe nobody reads, a terminal held by Ctrl-S) before it gives the
// rest of its output up.
bool OutputTakesBytesSoon() {
  pollfd output = {STDOUT_FILENO, POLLOUT, 0};
  int ready;
  do {
    ready = poll(&output, 1, kRoomWaitMs);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// Only a descriptor that is no terminal at all (ENOTTY) is a pipe or a file:
// a terminal whose query fails would be driven in the wrong modes.
bool InputIsTerminal(termios& modes) {
  int result;
  while ((result = tcgetattr(STDIN_FILENO, &modes)) != 0 && errno == EINTR) {
  }
  if (result == 0) return true;
  if (errno == ENOTTY) return false;
  IoError(errno, "terminal modes not read");
}

}  // namespace

int PosixScreen::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // After a break the run must end even when its output is not taken: one
    // byte at a time, each only when the output has room for it.
    bool ending = BreakNoted();
    if (ending && !givenUp_ && !OutputTakesBytesSoon()) givenUp_ = true;
    if (ending && givenUp_) return 0;
    ssize_t written = WriteRetried(STDOUT_FILENO, bytes.data(), ending ? 1 : bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

void PosixScreen::Size(int& columns, int& rows) {
  winsize size = {};
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
    return;
  }
  columns = 80;
  rows = 25;
}

bool PosixKeyboard::IsTerminal() {
  if (asked_) return terminal_;
  asked_ = true;
  terminal_ = InputIsTerminal(original_);
  if (terminal_) {
    KeepModesForCrash(STDIN_FILENO, original_);
    Apply(Mode::Line);
  }
  return terminal_;
}

int PosixKeyboard::Apply(Mode mode) {
  if (!terminal_ || mode == mode_) return 0;
  termios settings = original_;
  if (mode != Mode::Original) {
    // Only Ctrl-C breaks, as on the PC. Ctrl-\ would kill the run with the
    // terminal left in these modes; Ctrl-Z would stop it in the middle of a
    // programming pulse, and go on in the modes the shell left.
    settings.c_cc[VQUIT] = _POSIX_VDISABLE;
    settings.c_cc[VSUSP] = _POSIX_VDISABLE;
  }
  if (mode == Mode::Line) {
    // Control keys echo as ^X: echoed raw, an arrow or Esc would act on the
    // terminal and move the cursor behind the console's back.
    settings.c_lflag |= ICANON | ECHO | ECHOCTL | ISIG;
    // Ctrl-D would end a live keyboard for the rest of the run, and Ctrl-R
    // would echo rows the console does not know of.
    settings.c_cc[VEOF] = _POSIX_VDISABLE;
    settings.c_cc[VREPRINT] = _POSIX_VDISABLE;
  } else if (mode == Mode::Keys) {
    settings.c_lflag &= ~(ICANON | ECHO | ECHOCTL);
    settings.c_lflag |= ISIG;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
  }
  if (mode != Mode::Line) TerminalShowsBreakKey(false);
  // TCSANOW: keys typed ahead stay in the terminal's queue. A change that
  // failed leaves the mode as it was, so that a later one tries again.
  if (tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0) return errno;
  if (mode == Mode::Line) TerminalShowsBreakKey(true);
  mode_ = mode;
  return 0;
}

void PosixKeyboard::SetLineMode(bool line) { Apply(line ? Mode::Line : Mode::Keys); }

int PosixKeyboard::Read(char* buffer, int max, int timeoutMs) {
  for (;;) {
    if (BreakPending()) return kInterrupted;
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {BreakWakeDescriptor(), POLLIN, 0}};
    int ready = poll(watched, watched[1].fd >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return -errno - 2;
    }
    if (BreakPending()) return kInterrupted;
    if (ready == 0) return 0;
    if (watched[0].revents == 0) continue;
    ssize_t count = read(STDIN_FILENO, buffer, static_cast<size_t>(max));
    if (count < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      // EIO too (a terminal hung up, a background job's read): a failed read
      // is no key and no end of the input.
      return -errno - 2;
    }
    if (count == 0) return kEndOfInput;
    return static_cast<int>(count);
  }
}

void PosixKeyboard::Discard() {
  if (terminal_) tcflush(STDIN_FILENO, TCIFLUSH);
}

int PosixKeyboard::Restore() { return Apply(Mode::Original); }
