#include "process_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "now_ms.h"
#include "checksum_lines.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the program closed its input, or the terminal is gone
    done += static_cast<size_t>(n);
  }
}

void CloseAll(std::initializer_list<int> fds) {
  for (int fd : fds)
    if (fd >= 0) close(fd);
}

// The ends the child takes for its standard streams, or the terminal it opens.
struct ChildSide {
  int input = -1, output = -1, errors = -1;
  std::string terminal;  // the slave's name; empty on pipes
};

// The runner's ends: what it types or pipes in, what it reads back.
struct RunnerSide {
  int input = -1, output = -1, errors = -1;  // on a terminal all the master; errors -1
  int heldSlave = -1;  // kept open until the child has the terminal itself
};

// Only async-signal-safe calls: the test program may have threads.
int TakeStreams(const ChildSide& child) {
  if (child.terminal.empty()) {
    dup2(child.input, STDIN_FILENO);
    dup2(child.output, STDOUT_FILENO);
    dup2(child.errors, STDERR_FILENO);
    return 0;
  }
  if (setsid() < 0) return errno;
  int terminal = open(child.terminal.c_str(), O_RDWR);  // the session leader's first terminal: its own
  if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) return errno;
  dup2(terminal, STDIN_FILENO);
  dup2(terminal, STDOUT_FILENO);
  dup2(terminal, STDERR_FILENO);
  if (terminal > STDERR_FILENO) close(terminal);
  return 0;
}

[[noreturn]] void StartChild(const ChildSide& child, char* const* argv, const char* directory,
                             int report) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU})
    signal(number, SIG_DFL);  // ignored dispositions would survive exec
  int error = TakeStreams(child);
  int code = 127;
  if (error == 0 && directory[0] != '\0' && chdir(directory) != 0) {
    error = errno;
    code = 126;
  }
  if (error == 0) {
    execv(argv[0], argv);
    error = errno;
  }
  [[maybe_unused]] ssize_t ignored = write(report, &error, sizeof error);
  _exit(code);
}

void OpenPipes(ChildSide& child, RunnerSide& runner) {
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
    throw std::runtime_error("pipe");
  child = {in[0], out[1], err[1], ""};
  runner = {in[1], out[0], err[0], -1};
}

// A fresh pseudo-terminal, 80 by 25, in an interactive terminal's modes.
void OpenTerminal(ChildSide& child, RunnerSide& runner, ProcessRun& run) {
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
  const std::string slaveName = name;
  // Held until the child has the terminal open itself, so that the master never
  // sees a terminal without a slave before the program is there.
  int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    close(master);
    Fail("open " + slaveName);
  }
  termios modes = {};
  tcgetattr(slave, &modes);
  modes.c_iflag |= ICRNL | IXON | IUTF8;
  modes.c_oflag |= OPOST | ONLCR;
  modes.c_lflag |= ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
  tcsetattr(slave, TCSANOW, &modes);
  tcgetattr(slave, &run.before);
  winsize size = {};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(slave, TIOCSWINSZ, &size);
  child = {-1, -1, -1, slaveName};
  runner = {master, master, -1, slave};
}

// Reads what the stream has; false once it is closed (EIO on a terminal:
// every slave is closed and all it wrote has been read).
bool ReadInto(int fd, std::string& text) {
  char buffer[65536];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) text.append(buffer, static_cast<size_t>(n));
  return n > 0 || (n < 0 && errno == EINTR);
}

}  // namespace

void SplitChecksums(ProcessRun& run) {
  std::string kept;
  size_t from = 0;
  while (from < run.errors.size()) {
    size_t end = run.errors.find('\n', from);
    end = end == std::string::npos ? run.errors.size() : end + 1;
    std::string line = run.errors.substr(from, end - from);
    std::string bare = line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
    (IsChecksumLine(bare) ? run.checksums : kept) += line;
    from = end;
  }
  run.errors = kept;
}

ProcessRun RunProcess(Streams streams, const std::vector<std::string>& command, const std::string& input,
                      const std::vector<OperatorStep>& steps, const std::string& directory, int timeoutMs) {
  ProcessRun run;
  ChildSide child;
  RunnerSide runner;
  if (streams == Streams::Pipes) OpenPipes(child, runner);
  else OpenTerminal(child, runner, run);
  const bool onTerminal = streams == Streams::Terminal;
  auto closeRunner = [&] {
    CloseAll({runner.heldSlave, runner.output, runner.errors});
    if (runner.input != runner.output) CloseAll({runner.input});
  };

  std::vector<char*> argv;
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    CloseAll({child.input, child.output, child.errors});
    closeRunner();
    Fail("pipe");
  }
  signal(SIGPIPE, SIG_IGN);
  pid_t pid = fork();
  if (pid < 0) {
    CloseAll({report[0], report[1], child.input, child.output, child.errors});
    closeRunner();
    Fail("fork");
  }
  if (pid == 0) StartChild(child, argv.data(), directory.c_str(), report[1]);
  CloseAll({report[1], child.input, child.output, child.errors});
  int startError = 0;
  ssize_t got;
  while ((got = read(report[0], &startError, sizeof startError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  CloseAll({runner.heldSlave});  // exec happened (or failed): the child holds the terminal now
  runner.heldSlave = -1;
  if (got > 0 && onTerminal) {
    waitpid(pid, nullptr, 0);
    closeRunner();
    errno = startError;
    Fail("start " + command.front());
  }

  WriteAll(runner.input, input);
  size_t step = 0, searchFrom = 0;
  auto closeInputWhenDone = [&] {
    if (step == steps.size() && !onTerminal && runner.input >= 0) {
      close(runner.input);
      runner.input = -1;
    }
  };
  closeInputWhenDone();
  long long deadline = NowMs() + timeoutMs;
  bool outOpen = true, errOpen = runner.errors >= 0;
  while (outOpen || errOpen) {
    while (step < steps.size()) {
      size_t found = run.output.find(steps[step].waitFor, searchFrom);
      if (found == std::string::npos) break;
      searchFrom = found + steps[step].waitFor.size();
      if (steps[step].action) steps[step].action();
      WriteAll(runner.input, steps[step].send);
      if (steps[step].signal != 0) kill(pid, steps[step].signal);
      ++step;
    }
    closeInputWhenDone();
    long long left = deadline - NowMs();
    if (left <= 0) {
      run.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd watched[2] = {{outOpen ? runner.output : -1, POLLIN, 0},
                         {errOpen ? runner.errors : -1, POLLIN, 0}};
    if (poll(watched, 2, static_cast<int>(left)) <= 0) continue;
    if (watched[0].revents) outOpen = ReadInto(runner.output, run.output);
    if (watched[1].revents) errOpen = ReadInto(runner.errors, run.errors);
  }
  if (!onTerminal) closeRunner();
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  SplitChecksums(run);
  if (onTerminal) {
    // The master reports the modes of its slave, which outlive the program.
    bool modesRead = tcgetattr(runner.output, &run.after) == 0;
    closeRunner();
    if (!modesRead) Fail("tcgetattr after the run");
  }
  return run;
}
