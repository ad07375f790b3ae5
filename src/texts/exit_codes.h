#pragma once

// The program's own exit codes; every other code is an OS error number
// (a runtime error) or 128 plus a crash signal's number. The README's table
// lists these, checked by a test against kExitCodes.
enum ExitCode : int {
  // The usage screen, a job completed, the operator aborted or declined.
  kExitDone = 0,
  // A refused command line, or a hex file with a fault (a line that fails
  // its checksum, say): a bad input must not look like a success to a script.
  kExitRefused = 1,
  // kelvaro-sim refused one of its own options before the program ran.
  kExitSimRefused = 2,
  // The I/O error number of a read past the end of a file or of the input.
  kExitReadPastEnd = 100,
  // A caller broke a rule that the system itself never breaks.
  kExitConsistencyStop = 150,
  // A verify or blank check found a cell differing: above every OS error
  // number and every code a shell gives for a signal.
  kExitDifferenceFound = 200,
  // An intelligent burn found, before its first pulse, a cell that holds a
  // 0 where the file wants a 1: next to the check's code, as unlike any OS's.
  kExitChipNotErased = 201,
  // A read, verify or blank check read nothing but FFh, and no card answers
  // in the slot: the cable, the box's power, the port or the slot.
  kExitNoCardAnswers = 202,
  // Repeated reads found cells that read differently (and no card was
  // missing); before a difference, which such cells make uncertain.
  kExitUnstableCells = 203,
  // Ctrl-C and the other signals that end a run.
  kExitBreak = 255,
};

inline constexpr ExitCode kExitCodes[] = {kExitDone,           kExitRefused,         kExitSimRefused, kExitReadPastEnd,
                                          kExitConsistencyStop, kExitDifferenceFound, kExitChipNotErased,
                                          kExitNoCardAnswers,   kExitUnstableCells,   kExitBreak};
