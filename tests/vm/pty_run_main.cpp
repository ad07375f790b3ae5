// Runs a program on a terminal of its own and plays the operator: each step
// waits for a text on the screen, then types Enter or Ctrl-C, or sends
// SIGTERM. Writes what the terminal showed to standard output, then
// "exit N" and whether the terminal's modes are as before on standard error.
//   vm-pty-run [TEXT enter|ctrl-c|sigterm]... -- COMMAND [ARGUMENT]...
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "run_in_pty.h"

namespace {

bool Step(const std::string& text, const std::string& action, std::vector<OperatorStep>& steps) {
  if (action == "enter") steps.push_back({text, "\r"});
  else if (action == "ctrl-c") steps.push_back({text, "\x03"});
  else if (action == "sigterm") steps.push_back({text, "", SIGTERM});
  else return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<OperatorStep> steps;
  int at = 1;
  for (; at + 1 < argc && std::strcmp(argv[at], "--") != 0; at += 2) {
    if (!Step(argv[at], argv[at + 1], steps)) at = argc;
  }
  if (at >= argc || std::strcmp(argv[at], "--") != 0 || at + 1 == argc) {
    std::fputs("usage: vm-pty-run [TEXT enter|ctrl-c|sigterm]... -- COMMAND [ARGUMENT]...\n", stderr);
    return 2;
  }
  std::vector<std::string> command(argv + at + 1, argv + argc);
  TerminalRun run = RunInPty(command, steps);
  std::fwrite(run.output.data(), 1, run.output.size(), stdout);
  std::string modes = ModeDifferences(run.before, run.after);
  std::fprintf(stderr, "exit %d%s\nmodes: %s\n", run.exitCode, run.timedOut ? " (timed out)" : "",
               modes.empty() ? "as before" : modes.c_str());
  return 0;
}
