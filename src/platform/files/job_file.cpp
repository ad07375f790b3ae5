#include "platform/files/job_file.h"

#include "platform/run/run_state.h"

namespace {
FoundFile found;
}  // namespace

const FoundFile& FindJobFile(const std::string& name) {
  found = FindFile(name);
  return found;
}

const FoundFile& JobFileFound() { return found; }

void ForgetJobFile() { found = FoundFile{}; }

namespace {
const RunStateReset jobFileReset(ForgetJobFile);
}
