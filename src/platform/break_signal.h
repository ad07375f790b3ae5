#pragma once

// Ctrl-Break is Ctrl-C (SIGINT) here; SIGTERM and SIGHUP end the run the same
// way. The handlers only note the signal; it is acted on at the next console
// or keyboard operation.
void InstallBreakHandlers();
bool BreakPending();
// Whether a break signal came in since the handlers were installed, taken or
// not: output that nobody takes must then no longer hold up the end.
bool BreakNoted();
// A descriptor that becomes readable when a break signal came in, so that a
// keyboard wait wakes up.
int BreakWakeDescriptor();
// Whether the terminal itself echoes its interrupt key as ^C just now (line
// mode): the mark is then on the screen before the program notes the break.
void TerminalShowsBreakKey(bool shows);
// When a break is pending: empty the keyboard, write "^C" (unless the
// terminal showed it) and a line end and halt with code 255.
void CheckBreak();
// For tests: note a break as the signal handler would.
void RaiseBreakForTest();
void ClearBreak();
