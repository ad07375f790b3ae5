#pragma once
#include <termios.h>

// A crash signal (kCrashSignals) gives the terminal its modes back from the
// handler, then passes the signal on to what it met installed, by default the
// end of the process by that signal, so that the crash stays visible. A
// handler that cannot be installed ends the run by runtime error.
void InstallCrashHandlers();
// The modes the terminal on the descriptor gets back when a crash ends the run.
void KeepModesForCrash(int descriptor, const termios& modes);
