#pragma once
#include <termios.h>

#include <string>
#include <vector>

#include "run_program.h"

struct TerminalRun {
  int exitCode = -1;  // 128 + n when signal n ended it
  std::string output;  // all the terminal showed, its own echo included
  bool timedOut = false;
  termios before = {};  // the terminal's modes when the program started
  termios after = {};   // and when it had ended
};

// Runs a program on a fresh pseudo-terminal of 80 by 25 in the modes of an
// interactive terminal (line mode, echo, ^C echoed by the terminal itself).
// The program leads its own session with the terminal as its controlling
// terminal and its standard input, output and error. The steps are those of
// RunWithPipes: once the output holds waitFor, the bytes are typed (so "\x03"
// is a Ctrl-C from the keyboard), then the signal is sent. A run that is not
// over by the timeout is killed and reported as timed out.
TerminalRun RunInPty(const std::vector<std::string>& command, const std::vector<OperatorStep>& steps,
                     const std::string& directory = "", int timeoutMs = 60000);

// The flags and control characters in which after differs from before, in
// words ("lflag ECHO on -> off"); empty when the modes are the same.
std::string ModeDifferences(const termios& before, const termios& after);
