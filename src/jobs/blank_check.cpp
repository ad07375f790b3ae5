/*
 * Compares each cell of the chosen range with the erased byte. A cell that differs is counted and
 * the loop goes on, so the tally covers more than the first failure.
 */
#include "hardware/card.h"
#include "jobs/cell_check.h"
#include "jobs/dialogue.h"
#include "jobs/job_settings.h"
#include "jobs/job_end.h"
#include "jobs/job_tally.h"
#include "jobs/jobs.h"
#include "platform/terminal/console.h"
#include "texts/screen_texts.h"

void BlankCheck() {
  WriteText(kBlankCheckProgress.text);
  Tally.started = true;
  int32_t last = LastCell(Settings.StartAddress, Settings.Length);
  for (int32_t cell = Settings.StartAddress; cell <= last; ++cell) {
    ProgressStep(kBlankCheckProgress, cell);
    CheckCell(static_cast<uint16_t>(cell), kErasedByte);
    EscTest();
  }
  FinishJob();
}
