#include <functional>

#include "jobs/cell_check.h"
#include "jobs/dialogue.h"
#include "jobs/file_walk.h"
#include "jobs/job_end.h"
#include "jobs/job_tally.h"
#include "jobs/jobs.h"
#include "platform/terminal/console.h"
#include "texts/screen_texts.h"

namespace {

// Reads the file as a burn would, and no cell is written.
void VerifyFile(void (*walk)(const CellStep&)) {
  WriteText(kVerifyProgress.text);
  Tally.started = true;
  walk([](uint16_t cell, const std::function<uint8_t()>& takeValue) {
    ProgressStep(kVerifyProgress, cell);
    CompareCell(cell, takeValue());
    EscTest();
  });
  FinishJob();
}

}  // namespace

void VerifyBinary() { VerifyFile(WalkBinaryImage); }

void VerifyHex() { VerifyFile(WalkHexRecords); }
