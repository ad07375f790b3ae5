// Runs a program several times and prints the medians of its wall time, user
// CPU time and system CPU time in microseconds, on one line:
//
//   run_timed [--repeat N] [--stdin FILE] [--stdout FILE] [--fresh FILE]... -- PROGRAM ARG...
//
// Each run gets FILE anew as its standard input and a truncated FILE as its
// standard output; every --fresh FILE is removed before each run, so that a
// read job never meets the overwrite question. A run that does not end with
// exit code 0 ends the measurement with exit code 1.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
  int repeat = 5;
  std::string input = "/dev/null";
  std::string output = "/dev/null";
  std::vector<std::string> fresh;
  std::vector<char*> command;
};

struct Sample {
  int64_t wall;
  int64_t user;
  int64_t system;
};

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: run_timed [--repeat N] [--stdin FILE] [--stdout FILE] [--fresh FILE]..."
               " -- PROGRAM ARG...\n");
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  int next = 1;
  for (; next < argc && std::strcmp(argv[next], "--") != 0; next += 2) {
    if (next + 1 >= argc) Usage();
    std::string name = argv[next];
    const char* value = argv[next + 1];
    if (name == "--repeat") {
      options.repeat = std::atoi(value);
    } else if (name == "--stdin") {
      options.input = value;
    } else if (name == "--stdout") {
      options.output = value;
    } else if (name == "--fresh") {
      options.fresh.emplace_back(value);
    } else {
      Usage();
    }
  }
  if (next + 1 >= argc || options.repeat < 1) Usage();
  options.command.assign(argv + next + 1, argv + argc);
  options.command.push_back(nullptr);
  return options;
}

int64_t Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

int64_t Microseconds(const timeval& time) {
  return static_cast<int64_t>(time.tv_sec) * 1'000'000 + time.tv_usec;
}

[[noreturn]] void ChildFails(const char* what, const std::string& name) {
  std::fprintf(stderr, "run_timed: %s %s: %s\n", what, name.c_str(), std::strerror(errno));
  _exit(127);
}

void Redirect(const std::string& name, int flags, int target) {
  int descriptor = open(name.c_str(), flags, 0666);
  if (descriptor < 0) ChildFails("cannot open", name);
  if (dup2(descriptor, target) < 0) ChildFails("cannot redirect to", name);
  close(descriptor);
}

Sample RunOnce(const Options& options) {
  for (const std::string& name : options.fresh) unlink(name.c_str());
  const int64_t start = Now();
  pid_t child = fork();
  if (child < 0) {
    std::perror("run_timed: fork");
    std::exit(1);
  }
  if (child == 0) {
    Redirect(options.input, O_RDONLY, STDIN_FILENO);
    Redirect(options.output, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
    execv(options.command[0], options.command.data());
    ChildFails("cannot run", options.command[0]);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("run_timed: wait4");
      std::exit(1);
    }
  }
  const int64_t wall = Now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "run_timed: %s ended with %s %d\n", options.command[0],
                 WIFEXITED(status) ? "exit code" : "signal",
                 WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    std::exit(1);
  }
  return {wall, Microseconds(usage.ru_utime), Microseconds(usage.ru_stime)};
}

int64_t Median(std::vector<int64_t> values) {
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);
  std::vector<int64_t> wall, user, system;
  for (int run = 0; run < options.repeat; ++run) {
    Sample sample = RunOnce(options);
    wall.push_back(sample.wall);
    user.push_back(sample.user);
    system.push_back(sample.system);
  }
  std::printf("%lld %lld %lld\n", static_cast<long long>(Median(wall)),
              static_cast<long long>(Median(user)), static_cast<long long>(Median(system)));
  return 0;
}
