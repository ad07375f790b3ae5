#include "platform/run/crash_signal.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/run/ending_signals.h"
#include "platform/run/program_end.h"
#include "platform/run/signal_action.h"

namespace {

constexpr size_t kCrashSignalCount = kCrashSignals.size();

// What each crash signal did before: the process's default, or a handler of
// whoever installed one first (a sanitizer's report, a fuzzer's).
struct sigaction previous[kCrashSignalCount] = {};

termios crashModes = {};
volatile sig_atomic_t crashDescriptor = -1;  // set once crashModes holds the modes

// A stack of its own, where none is set yet: a stack that overflowed cannot
// run the handler.
alignas(16) char handlerStack[64 * 1024];

// A faulting instruction runs again when the handler returns; a trap or a
// refused system call does not.
bool FaultsAgain(int number, const siginfo_t* info) {
  bool instruction = number == SIGSEGV || number == SIGBUS || number == SIGFPE || number == SIGILL;
  return instruction && info != nullptr && info->si_code > 0;
}

// Only async-signal-safe calls. A fault the processor raised happens again
// when the handler returns, and then reaches what came before with its true
// address and place; any other crash signal is sent again. The default ends
// the process by it.
void RestoreTerminalAndPassOn(int number, siginfo_t* info, void*) {
  int saved = errno;
  if (crashDescriptor >= 0) tcsetattr(crashDescriptor, TCSANOW, &crashModes);
  for (size_t i = 0; i < kCrashSignalCount; ++i) {
    if (kCrashSignals[i] != number) continue;
    struct sigaction before = previous[i];
    if (before.sa_handler == SIG_IGN) before.sa_handler = SIG_DFL;  // a crash is not ignored
    sigaction(number, &before, nullptr);
  }
  if (!FaultsAgain(number, info)) raise(number);
  errno = saved;
}

void UseHandlerStack() {
  stack_t current = {};
  if (sigaltstack(nullptr, &current) != 0) IoError(errno, "signal handler stack");
  if (!(current.ss_flags & SS_DISABLE)) return;
  stack_t stack = {};
  stack.ss_sp = handlerStack;
  stack.ss_size = sizeof handlerStack;
  if (sigaltstack(&stack, nullptr) != 0) IoError(errno, "signal handler stack");
}

}  // namespace

void InstallCrashHandlers() {
  UseHandlerStack();
  struct sigaction action = {};
  action.sa_sigaction = RestoreTerminalAndPassOn;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK | SA_SIGINFO;
  for (size_t i = 0; i < kCrashSignalCount; ++i) {
    struct sigaction before = {};
    if (sigaction(kCrashSignals[i], nullptr, &before) != 0)
      IoError(errno, "handler of signal " + std::to_string(kCrashSignals[i]));
    // Installed twice (a second run in one process): what came before ours stays.
    if (before.sa_sigaction != RestoreTerminalAndPassOn) previous[i] = before;
    InstallSignalAction(kCrashSignals[i], action);
  }
}

// The handler may come between any two stores: the compiler must not move
// the modes' store past the descriptor's that makes them count.
void KeepModesForCrash(int descriptor, const termios& modes) {
  crashDescriptor = -1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  crashModes = modes;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  crashDescriptor = descriptor;
}
