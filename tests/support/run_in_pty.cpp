/*
 * Drives a program through a pseudo-terminal as a person at a keyboard would and tells how it left
 * the terminal's modes. RunInPty sets up the terminal, forks, and then alternates between playing
 * due steps and reading the master until the terminal closes or time runs out. The child side
 * reports a failed start through a close-on-exec pipe, so a pipe that ends without data means that
 * the program runs. The modes kept before and after the run are plain data that ModeDifferences
 * turns into words.
 */
#include "run_in_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

long long NowMs() {
  // The monotonic clock doesn't jump when the system time is set, so deadlines built on it hold.
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes; done marks where the next one goes on.
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone
    done += static_cast<size_t>(n);
  }
}

// Only async-signal-safe calls: the test program may have threads.
[[noreturn]] void StartOnTerminal(const char* slaveName, char* const* argv, const char* directory,
                                  int report) {
  int error = 0;
  // Blocked signals, like ignored ones, pass through exec, so the mask is emptied for the program.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU})
    signal(number, SIG_DFL);  // ignored dispositions would survive exec
  // Only a session leader can take a controlling terminal, so setsid comes before the open.
  if (setsid() < 0) {
    error = errno;
  } else {
    int terminal = open(slaveName, O_RDWR);  // the session leader's first terminal: its own
    if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) {
      error = errno;
    } else {
      dup2(terminal, STDIN_FILENO);
      dup2(terminal, STDOUT_FILENO);
      dup2(terminal, STDERR_FILENO);
      // A descriptor of 0, 1 or 2 is itself one of the standard streams and has to stay open.
      if (terminal > STDERR_FILENO) close(terminal);
      if (directory[0] != '\0' && chdir(directory) != 0) {
        error = errno;
      } else {
        execv(argv[0], argv);
        error = errno;
      }
    }
  }
  // Reached only after a failure: an exec that succeeds closes this end with nothing written.
  [[maybe_unused]] ssize_t ignored = write(report, &error, sizeof error);
  _exit(127);
}

struct Flag {
  tcflag_t bit;
  const char* name;
};

const Flag kInputFlags[] = {{IGNBRK, "IGNBRK"}, {BRKINT, "BRKINT"}, {IGNPAR, "IGNPAR"},
                            {PARMRK, "PARMRK"}, {INPCK, "INPCK"},   {ISTRIP, "ISTRIP"},
                            {INLCR, "INLCR"},   {IGNCR, "IGNCR"},   {ICRNL, "ICRNL"},
                            {IXON, "IXON"},     {IXANY, "IXANY"},   {IXOFF, "IXOFF"},
                            {IMAXBEL, "IMAXBEL"}, {IUTF8, "IUTF8"}};
const Flag kOutputFlags[] = {{OPOST, "OPOST"}, {ONLCR, "ONLCR"}, {OCRNL, "OCRNL"},
                             {ONOCR, "ONOCR"}, {ONLRET, "ONLRET"}};
const Flag kLocalFlags[] = {{ISIG, "ISIG"},       {ICANON, "ICANON"},   {ECHO, "ECHO"},
                            {ECHOE, "ECHOE"},     {ECHOK, "ECHOK"},     {ECHONL, "ECHONL"},
                            {NOFLSH, "NOFLSH"},   {TOSTOP, "TOSTOP"},   {ECHOCTL, "ECHOCTL"},
                            {ECHOPRT, "ECHOPRT"}, {ECHOKE, "ECHOKE"},   {IEXTEN, "IEXTEN"}};

struct ControlCharacter {
  size_t index;
  const char* name;
};

const ControlCharacter kControlCharacters[] = {
    {VINTR, "VINTR"}, {VQUIT, "VQUIT"},   {VERASE, "VERASE"},     {VKILL, "VKILL"},
    {VEOF, "VEOF"},   {VTIME, "VTIME"},   {VMIN, "VMIN"},         {VSTART, "VSTART"},
    {VSTOP, "VSTOP"}, {VSUSP, "VSUSP"},   {VEOL, "VEOL"},         {VREPRINT, "VREPRINT"},
    {VWERASE, "VWERASE"}, {VLNEXT, "VLNEXT"}, {VEOL2, "VEOL2"}};

// An index without a name in the table still shows, as c_cc[17] for instance.
std::string ControlName(size_t index) {
  for (const ControlCharacter& character : kControlCharacters)
    if (character.index == index) return character.name;
  return "c_cc[" + std::to_string(index) + "]";
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

// Names each flag that changed, as in "lflag ECHO on -> off; ". Bits with a name are struck from
// unnamed on the way, so what remains are changes the table has no word for; these show as the two
// whole values in octal.
template <size_t N>
void CompareFlags(const char* field, tcflag_t before, tcflag_t after, const Flag (&named)[N],
                  std::string& differences) {
  tcflag_t unnamed = before ^ after;
  for (const Flag& flag : named) {
    unnamed &= ~flag.bit;
    if ((before & flag.bit) == (after & flag.bit)) continue;
    differences += std::string(field) + " " + flag.name + " " + OnOff(before & flag.bit) +
                   " -> " + OnOff(after & flag.bit) + "; ";
  }
  if (unnamed != 0) {
    char text[96];
    snprintf(text, sizeof text, "%s %#lo -> %#lo; ", field, static_cast<unsigned long>(before),
             static_cast<unsigned long>(after));
    differences += text;
  }
}

}  // namespace

TerminalRun RunInPty(const std::vector<std::string>& command, const std::vector<OperatorStep>& steps,
                     const std::string& directory, int timeoutMs) {
  TerminalRun run;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) Fail("posix_openpt");
  if (grantpt(master) != 0 || unlockpt(master) != 0 || fcntl(master, F_SETFD, FD_CLOEXEC) != 0) {
    close(master);
    Fail("grantpt/unlockpt");
  }
  const char* name = ptsname(master);
  if (name == nullptr) {
    close(master);
    Fail("ptsname");
  }
  // ptsname may reuse its buffer on a later call, hence the copy.
  const std::string slaveName = name;
  // Held until the child has the terminal open itself, so that the master never
  // sees a terminal without a slave before the program is there.
  int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    close(master);
    Fail("open " + slaveName);
  }
  termios modes = {};
  // Starting from the current modes keeps the flags and control characters not set here.
  tcgetattr(slave, &modes);
  modes.c_iflag |= ICRNL | IXON | IUTF8;
  modes.c_oflag |= OPOST | ONLCR;
  modes.c_lflag |= ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
  tcsetattr(slave, TCSANOW, &modes);
  // Read back before the fork, so these are the modes the terminal really took and the program
  // can't have touched them yet.
  tcgetattr(slave, &run.before);
  winsize size = {};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(slave, TIOCSWINSZ, &size);

  // Built before the fork because the child may not allocate memory. The pointers refer to the
  // strings in command.
  std::vector<char*> argv;
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    close(slave);
    close(master);
    Fail("pipe");
  }
  signal(SIGPIPE, SIG_IGN);
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    close(slave);
    close(master);
    Fail("fork");
  }
  if (child == 0) StartOnTerminal(slaveName.c_str(), argv.data(), directory.c_str(), report[1]);
  // With this end still open here, the read below would never see the end of the pipe.
  close(report[1]);
  int startError = 0;
  ssize_t got;
  // Blocks until the child has started the program, which gives 0 bytes, or has sent its errno.
  while ((got = read(report[0], &startError, sizeof startError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  close(slave);  // exec happened (or failed): the child holds the terminal now
  if (got > 0) {
    waitpid(child, nullptr, 0);
    close(master);
    // Fail words its message from errno, so the child's error goes there: a missing program reads
    // "No such file or directory".
    errno = startError;
    Fail("start " + command.front());
  }

  size_t step = 0, searchFrom = 0;
  long long deadline = NowMs() + timeoutMs;
  for (;;) {
    while (step < steps.size()) {
      // The whole output is searched, not just the last read, so a text split over two reads is
      // found. An empty waitFor matches at once.
      size_t found = run.output.find(steps[step].waitFor, searchFrom);
      if (found == std::string::npos) break;
      // Two steps that wait for the same text need it shown twice.
      searchFrom = found + steps[step].waitFor.size();
      if (steps[step].action) steps[step].action();
      WriteAll(master, steps[step].send);
      if (steps[step].signal != 0) kill(child, steps[step].signal);
      ++step;
    }
    long long left = deadline - NowMs();
    if (left <= 0) {
      run.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    pollfd watched = {master, POLLIN, 0};
    // A timeout and an interruption both lead back to the deadline check.
    if (poll(&watched, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[65536];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      run.output.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;  // EIO: every slave is closed and all it wrote has been read
    }
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A program ended by SIGKILL gives 128 + 9 = 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The master reports the modes of its slave, which outlive the program.
  if (tcgetattr(master, &run.after) != 0) {
    close(master);
    Fail("tcgetattr after the run");
  }
  close(master);
  return run;
}

std::string ModeDifferences(const termios& before, const termios& after) {
  std::string differences;
  CompareFlags("iflag", before.c_iflag, after.c_iflag, kInputFlags, differences);
  CompareFlags("oflag", before.c_oflag, after.c_oflag, kOutputFlags, differences);
  CompareFlags("lflag", before.c_lflag, after.c_lflag, kLocalFlags, differences);
  if (before.c_cflag != after.c_cflag) {
    char text[64];
    snprintf(text, sizeof text, "cflag %#lo -> %#lo; ", static_cast<unsigned long>(before.c_cflag),
             static_cast<unsigned long>(after.c_cflag));
    differences += text;
  }
  // Characters are shown as numbers: ^C taken away from VINTR reads "VINTR 3 -> 0; ".
  for (size_t i = 0; i < NCCS; ++i) {
    if (before.c_cc[i] == after.c_cc[i]) continue;
    differences += ControlName(i) + " " + std::to_string(before.c_cc[i]) + " -> " +
                   std::to_string(after.c_cc[i]) + "; ";
  }
  return differences;
}
