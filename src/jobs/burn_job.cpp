/*
 * Hands a walk over cells to the chosen burning method. Tally.completed is set only after the walk
 * returns, so a run ended inside it stays uncompleted.
 */
#include "jobs/burn_job.h"

#include "jobs/burn_with_retry.h"
#include "jobs/intelligent_burn.h"
#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "platform/terminal/console.h"
#include "texts/screen_texts.h"

void BurnFile(const std::function<void(const CellStep&)>& walk) {
  if (Settings.Intelligent) {
    BurnIntelligently(walk);
  } else {
    WriteText(kBurnProgress.text);
    Tally.started = true;
    walk(BurnWithRetry);
  }
  Tally.completed = true;
  WriteLine(kJobDone);
}
