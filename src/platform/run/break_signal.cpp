#include "platform/run/break_signal.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/run/ending_signals.h"
#include "platform/run/program_end.h"
#include "platform/run/run_state.h"
#include "platform/run/signal_action.h"

namespace {

volatile sig_atomic_t pending = 0;
volatile sig_atomic_t noted = 0;
volatile sig_atomic_t terminalShowsKey = 0;
volatile sig_atomic_t markShown = 0;  // the terminal echoed ^C for its key
volatile sig_atomic_t wakeSignal = 0;  // 0: none
int wakePipe[2] = {-1, -1};
std::vector<int> leftAlone;
sigset_t deferred;  // blocked by DeferBreaks, let through by the handlers' install
bool breaksDeferred = false;

bool IsWake(int number, const siginfo_t* info) {
  return wakeSignal != 0 && number == wakeSignal && info != nullptr && info->si_code == SI_TIMER;
}

void NoteBreak(int number, siginfo_t* info, void*) {
  // A wake-up only has to end the call that waits.
  if (IsWake(number, info)) return;
  int saved = errno;
  // SI_KERNEL: the terminal sent it for its interrupt key.
  if (number == SIGINT && info != nullptr && info->si_code == SI_KERNEL && terminalShowsKey)
    markShown = 1;
  pending = 1;
  noted = 1;
  if (wakePipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(wakePipe[1], &byte, 1);
  }
  errno = saved;
}

void DrainWakePipe() {
  char bytes[64];
  if (wakePipe[0] < 0) return;
  while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

void InstallUnlessLeftAlone(int number, const struct sigaction& action) {
  if (std::find(leftAlone.begin(), leftAlone.end(), number) == leftAlone.end())
    InstallSignalAction(number, action);
}

// A break that came in before is the last run's, or none: nothing is noted
// yet. Whether the terminal shows the key is its backend's to tell.
void ForgetBreak() {
  ClearBreak();
  noted = 0;
}
const RunStateReset breakReset(ForgetBreak);

// Once the handlers are in, a break held back comes to them.
void LetDeferredBreaksThrough() {
  if (!breaksDeferred) return;
  breaksDeferred = false;
  sigprocmask(SIG_UNBLOCK, &deferred, nullptr);
}

}  // namespace

void InstallBreakHandlers() {
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
    IoError(errno, "break wake-up pipe");
  }
  struct sigaction action = {};
  action.sa_sigaction = NoteBreak;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;  // no restart: a wait must wake up
  // Each is a break, so that the terminal gets its modes back and no
  // programming pulse is cut off.
  for (int number : BreakSignals()) InstallUnlessLeftAlone(number, action);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  InstallUnlessLeftAlone(SIGPIPE, ignore);  // a closed pipe is an I/O error, not a kill
  InstallUnlessLeftAlone(SIGXFSZ, ignore);  // so is a file grown to the size limit (EFBIG)
  LetDeferredBreaksThrough();
}

void DeferBreaks() {
  sigset_t blocked;
  if (sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0) IoError(errno, "signal mask");
  sigset_t newly;
  sigemptyset(&newly);
  for (int number : BreakSignals())
    if (sigismember(&blocked, number) == 0) sigaddset(&newly, number);
  if (sigprocmask(SIG_BLOCK, &newly, nullptr) != 0) IoError(errno, "signal mask");
  deferred = newly;
  breaksDeferred = true;
}

void TakeTimerSignalAsWake(int number) { wakeSignal = number; }

void LeaveSignalsAlone(std::vector<int> signals) { leftAlone = std::move(signals); }

bool BreakPending() { return pending != 0; }

bool BreakNoted() { return noted != 0; }

int BreakWakeDescriptor() { return wakePipe[0]; }

void TerminalShowsBreakKey(bool shows) { terminalShowsKey = shows ? 1 : 0; }

void CheckBreak() {
  if (!pending) return;
  bool shown = markShown != 0;
  ClearBreak();
  BreakEnd(shown);
}

void RaiseBreakForTest() { NoteBreak(SIGINT, nullptr, nullptr); }

void ClearBreak() {
  pending = 0;
  markShown = 0;
  DrainWakePipe();
}
