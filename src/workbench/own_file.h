#pragma once
#include <string>

// kelvaro-sim's own files (--chip, --trace, --vcd), opened by the job's
// file's rules where there is no operator to ask: no symbolic link at the
// name is followed, a new file is made in the directory looked at and
// nothing that comes in its way is written through, an existing file is
// opened through what the look holds, and a FIFO or a device waits for
// nothing (a FIFO that nobody reads refuses). Each gives the descriptor or
// refuses the run, naming the option and the file.

// A regular file, read and written in place (--chip).
int OpenOwnFileToKeep(const std::string& option, const std::string& name);
// Any file but a directory, for writing; a regular one is emptied.
int OpenOwnFileAfresh(const std::string& option, const std::string& name);
