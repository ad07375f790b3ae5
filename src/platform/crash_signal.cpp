#include "platform/crash_signal.h"

#include <signal.h>

#include <cerrno>

#include "platform/program_end.h"
#include "platform/signal_action.h"

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

termios crashModes = {};
volatile sig_atomic_t crashDescriptor = -1;  // set once crashModes holds the modes

// A stack of its own: a stack that overflowed cannot run the handler.
alignas(16) char handlerStack[64 * 1024];

// Only async-signal-safe calls. SA_RESETHAND has put the default action back:
// the signal raised again ends the process once the handler returns.
void RestoreTerminalAndDie(int number) {
  int saved = errno;
  if (crashDescriptor >= 0) tcsetattr(crashDescriptor, TCSANOW, &crashModes);
  raise(number);
  errno = saved;
}

}  // namespace

void InstallCrashHandlers() {
  stack_t stack = {};
  stack.ss_sp = handlerStack;
  stack.ss_size = sizeof handlerStack;
  if (sigaltstack(&stack, nullptr) != 0) IoError(errno, "signal handler stack");
  struct sigaction action = {};
  action.sa_handler = RestoreTerminalAndDie;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  for (int number : kCrashSignals) InstallSignalAction(number, action);
}

void KeepModesForCrash(int descriptor, const termios& modes) {
  crashDescriptor = -1;
  crashModes = modes;
  crashDescriptor = descriptor;
}
