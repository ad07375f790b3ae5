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

namespace {
// A run starts with nothing held.
const RunStateReset jobFileReset([] { found = FoundFile{}; });
}  // namespace
