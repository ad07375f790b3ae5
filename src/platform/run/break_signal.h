#pragma once
#include <vector>

// Ctrl-Break is Ctrl-C (SIGINT) here; SIGTERM, SIGHUP and the other signals
// that end a process end the run the same way (BreakSignals). The handlers only note the
// signal; it is acted on at the next console, keyboard or file operation. A
// handler that cannot be installed ends the run by runtime error. A wake-up
// (TakeTimerSignalAsWake) comes to the same handler and only ends the call
// that waits, without a restart.
void InstallBreakHandlers();
// From now on a signal of this number that a timer of the process sent is a
// wake-up, no break; from elsewhere it is a break like the others. The
// process's one timer is the port claim's, so a timer's signal is its own.
void TakeTimerSignalAsWake(int number);
// Holds the break signals back (those not blocked already) until the next
// InstallBreakHandlers: a break during a program's own set-up before the run
// then comes to the run, whose start forgets every break noted before it.
void DeferBreaks();
// Signals that InstallBreakHandlers leaves as it finds them, from then on: a
// host that runs the program in its own process (a fuzzer with its timer and
// interrupt) keeps its handlers. None in the programs.
void LeaveSignalsAlone(std::vector<int> signals);
bool BreakPending();
// Whether a break signal came in since the run's start, taken or not: output
// that nobody takes must then no longer hold up the end.
bool BreakNoted();
// A descriptor that becomes readable when a break signal came in, so that a
// keyboard wait wakes up.
int BreakWakeDescriptor();
// Whether the terminal itself echoes its interrupt key as ^C just now (line
// mode): the mark is then on the screen before the program notes the break.
void TerminalShowsBreakKey(bool shows);
// When a break is pending: ends the run by the break; its end empties the
// keyboard and writes "^C" (unless the terminal showed it) and a line end.
void CheckBreak();
// For tests: note a break as the signal handler would.
void RaiseBreakForTest();
void ClearBreak();
