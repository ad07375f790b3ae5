#include "jobs/job_tally.h"

#include "platform/run/run_state.h"

JobTally Tally;

namespace {
const RunStateReset tallyReset([] { Tally = JobTally{}; });
}
