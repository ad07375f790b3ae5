#include "platform/run/run_state.h"

#include <vector>

namespace {
// In a function, so that it exists before the first registration, whatever
// the order in which the files' objects are made.
std::vector<RunStateReset::Procedure>& Registered() {
  static std::vector<RunStateReset::Procedure> procedures;
  return procedures;
}
}  // namespace

RunStateReset::RunStateReset(Procedure reset) { Registered().push_back(reset); }

void ResetRunState() {
  for (RunStateReset::Procedure reset : Registered()) reset();
}
