/*
 * Defines the one tally, which ResetRuntime clears at each run's start.
 */
#include "jobs/job_tally.h"

JobTally Tally;
