/*
 * Holds the job's settings with their reset and computes where a range ends.
 */
#include "jobs/job_settings.h"

#include "platform/run/run_state.h"

JobSettings Settings;

namespace {
const RunStateReset settingsReset([] { Settings = JobSettings{}; });
}

int32_t LastCell(uint16_t startAddress, int32_t length) {
  // Unsigned, so the sum wraps without overflow: start 0 and length 0 give -1.
  uint32_t sum = uint32_t{startAddress} + static_cast<uint32_t>(length) - 1u;
  return static_cast<int32_t>(sum);
}
