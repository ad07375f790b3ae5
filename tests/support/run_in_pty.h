#pragma once
#include <string>
#include <vector>

#include "run_program.h"

// A run of a program on a terminal: no errors of their own, the terminal
// shows them among the output.
using TerminalRun = ProcessRun;

// Runs a program on a fresh pseudo-terminal of its own (see RunProcess); once
// the output holds a step's text, its bytes are typed, then its signal sent.
TerminalRun RunInPty(const std::vector<std::string>& command, const std::vector<OperatorStep>& steps,
                     const std::string& directory = "", int timeoutMs = 60000);

// The flags and control characters in which after differs from before, in
// words ("lflag ECHO on -> off"); empty when the modes are the same.
std::string ModeDifferences(const termios& before, const termios& after);
