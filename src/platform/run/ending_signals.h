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
