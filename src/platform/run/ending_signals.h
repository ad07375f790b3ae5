#pragma once
#include <signal.h>

#include <array>
#include <vector>

// The signals whose default action ends the process, each ending a run in
// order (SIGKILL and SIGSTOP aside, which no program can catch):
// - breaks: the signals a user or the system sends to end it, Ctrl-C's
//   SIGINT among them, and every real-time signal;
// - crash signals: those an instruction or the C library raises, after which
//   the terminal gets its modes back and the signal ends the process as it
//   would;
// - SIGPIPE and SIGXFSZ are ignored: a closed pipe and the file size limit
//   are I/O errors of the call that met them.
std::vector<int> BreakSignals();
inline constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
// The real-time signal that wakes a claim of the port that waits. glibc
// keeps the first two real-time signals for itself, so SIGRTMIN is the first
// a program may use. It is a break like the others unless the claim's timer
// sent it.
int ClaimWakeSignal();
// Whether the signal is the claim's wake-up: the claim's timer is the
// process's only one, so a timer's signal of that number is it.
bool IsClaimWake(int number, const siginfo_t* info);
