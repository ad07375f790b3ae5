/*
 * Holds the run's one tally with its reset, and feeds the chip's and file's digests in step.
 */
#include "jobs/job_tally.h"

#include "platform/run/run_state.h"

JobTally Tally;

namespace {
const RunStateReset tallyReset([] { Tally = JobTally{}; });
}

void CountCellInDigests(uint16_t cell, uint8_t chip, uint8_t file) {
  Tally.chipCells.Add(cell, chip);
  Tally.fileCells.Add(cell, file);
}
