#include "jobs/burn_with_retry.h"

#include "hardware/card.h"
#include "jobs/dialogue.h"

void BurnWithRetry(uint16_t cell, const std::function<uint8_t()>& takeValue) {
  ProgressStep(kBurnProgressColumn, cell);
  uint8_t value = takeValue();
  for (;;) {
    bool retry = !BurnCell(cell, value) && BurnErrorPrompt();
    EscTest();
    if (!retry) return;
    ProgressStep(kBurnProgressColumn, cell);
  }
}
