#include "jobs/cell_check.h"
#include "jobs/dialogue.h"
#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "jobs/jobs.h"
#include "platform/terminal/console.h"

namespace {
constexpr uint8_t kErased = 0xFF;
}  // namespace

void BlankCheck() {
  WriteText("Prüfe Speicherzelle ");
  Tally.started = true;
  int32_t last = LastCell(Settings.StartAddress, Settings.Length);
  for (int32_t cell = Settings.StartAddress; cell <= last; ++cell) {
    ProgressStep(kBlankCheckProgressColumn, cell);
    CheckCell(static_cast<uint16_t>(cell), kErased);
    EscTest();
  }
  FinishCheck();
}
