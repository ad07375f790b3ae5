/*
 * Runs programs over three pipes and gives tests scratch files to run them on. RunWithPipes sends
 * the fixed input, then loops: it plays the steps whose text has come, closes standard input once
 * none is left, and collects output and errors until both pipes end or the deadline passes.
 * TempDir supplies a directory whose file names go into the command line, and the whole-file
 * helpers fill and check those files.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

long long NowMs() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;  // the program closed its input
    done += static_cast<size_t>(n);
  }
}

[[noreturn]] void StartChild(const std::vector<std::string>& command, const std::string& directory,
                             int in, int out, int err) {
  // The copies made by dup2 lack close-on-exec, so they stay open in the program while the pipe's
  // own descriptors close.
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  // A failed start shows only as an exit code: 126 for the directory, 127 for the program.
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
  std::vector<char*> argv;
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  // The parent ignores SIGPIPE, and an ignored signal stays ignored through exec.
  signal(SIGPIPE, SIG_DFL);
  execv(argv[0], argv.data());
  _exit(127);
}

}  // namespace

ProgramRun RunWithPipes(const std::vector<std::string>& command, const std::string& input,
                        const std::vector<OperatorStep>& steps, const std::string& directory,
                        int timeoutMs) {
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
    throw std::runtime_error("pipe");
  pid_t child = fork();
  if (child == 0) StartChild(command, directory, in[0], out[1], err[1]);
  // The parent's copies of the child's ends have to go, or reading would never reach the end of
  // output and errors.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  ProgramRun run;
  WriteAll(in[1], input);
  size_t step = 0, searchFrom = 0;
  bool inputOpen = true;
  auto closeInputWhenDone = [&] {
    // inputOpen keeps the descriptor from being closed twice, as its number may by then belong to
    // another file.
    if (step == steps.size() && inputOpen) {
      close(in[1]);
      inputOpen = false;
    }
  };
  closeInputWhenDone();
  long long deadline = NowMs() + timeoutMs;
  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    while (step < steps.size()) {
      size_t found = run.output.find(steps[step].waitFor, searchFrom);
      if (found == std::string::npos) break;
      searchFrom = found + steps[step].waitFor.size();
      if (steps[step].action) steps[step].action();
      WriteAll(in[1], steps[step].send);
      if (steps[step].signal != 0) kill(child, steps[step].signal);
      ++step;
    }
    closeInputWhenDone();
    long long left = deadline - NowMs();
    if (left <= 0) {
      run.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    // poll skips a negative descriptor and leaves its revents 0, so a finished pipe is neither
    // waited for nor read again.
    pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left)) < 0) continue;
    char buffer[65536];
    if (fds[0].revents) {
      ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n > 0) run.output.append(buffer, n); else outOpen = false;
    }
    if (fds[1].revents) {
      ssize_t n = read(err[0], buffer, sizeof buffer);
      if (n > 0) run.errors.append(buffer, n); else errOpen = false;
    }
  }
  if (inputOpen) close(in[1]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

std::vector<std::string> Sim(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), KELVARO_SIM_PATH);
  return arguments;
}

// Under TMPDIR, as mktemp(1) does, so that a test run keeps its directories
// where its runner can see and remove what a test left behind.
TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kelvaro-test-XXXXXX";
  // mkdtemp writes the chosen letters over the six X in pattern itself.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // rm can't empty a directory that a test has made unwritable, so the rights are given back
  // first.
  std::string command = "chmod -R u+rwx '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'";
  [[maybe_unused]] int ignored = std::system(command.c_str());
}

std::vector<std::string> TempDir::Named(std::vector<std::string> words) const {
  for (std::string& word : words)
    if (word.starts_with("@")) word = File(word.substr(1));
  return words;
}

std::string ReadWholeFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  std::stringstream content;
  // A file that can't be opened gives an empty string.
  content << file.rdbuf();
  return content.str();
}

void WriteWholeFile(const std::string& name, const std::string& bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file << bytes;
}
