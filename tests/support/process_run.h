#pragma once
#include <termios.h>

#include <functional>
#include <string>
#include <vector>

// One step of a scripted operator: once the output holds waitFor (behind
// what the step before waited for), send the bytes, then the signal, if any.
struct OperatorStep {
  std::string waitFor;
  std::string send;
  int signal = 0;
  std::function<void()> action = nullptr;  // runs before the bytes are sent
};

// Where a program's standard streams go: three pipes, or a terminal that
// carries all three.
enum class Streams { Pipes, Terminal };

struct ProcessRun {
  int exitCode = -1;  // 128 + n when signal n ended it
  std::string output;  // on a terminal: all it showed, its own echo and stderr included
  std::string errors;  // pipes only; without the verdict's checksum lines
  // Those lines ("kelvaro: cells 0000h-07FFh: sum16 ..."), taken out of
  // errors so that a test of other lines of stderr checks them alone.
  std::string checksums;
  bool timedOut = false;
  termios before = {};  // a terminal's modes when the program started
  termios after = {};   // and when it had ended
};

// Moves the verdict's checksum lines out of errors into checksums.
void SplitChecksums(ProcessRun& run);

// Runs a program and plays the operator: the input is sent at once, then
// each step once the output holds its text. On pipes, standard input is
// closed after the last step; a program that cannot be started ends with
// 127 (126: the directory cannot be entered). A terminal is a fresh
// pseudo-terminal of 80 by 25 in the modes of an interactive terminal (line
// mode, echo, ^C echoed by the terminal itself); the program leads its own
// session with it as its controlling terminal, the bytes sent are typed (so
// "\x03" is a Ctrl-C from the keyboard), and a program that cannot be started
// there throws. Either way the program starts with no signal blocked and the
// ending signals at their default action. A run that is not over by the
// timeout is killed and reported as timed out.
ProcessRun RunProcess(Streams streams, const std::vector<std::string>& command, const std::string& input,
                      const std::vector<OperatorStep>& steps, const std::string& directory, int timeoutMs);
