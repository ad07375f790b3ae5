#pragma once
#include <signal.h>

#include <cerrno>
#include <string>

#include "platform/run/program_end.h"

// Installs the action for the signal; a run that cannot have it ends at once,
// before it is left unprotected.
inline void InstallSignalAction(int number, const struct sigaction& action) {
  if (sigaction(number, &action, nullptr) != 0)
    IoError(errno, "handler of signal " + std::to_string(number));
}
