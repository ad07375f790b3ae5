/*
 * Burns and verifies one cell, again while the operator asks, and tallies how it ended. The burn
 * is passed in, so other ways to pulse a cell share the same prompt and counting.
 */
#include "jobs/burn_with_retry.h"

#include "hardware/card.h"
#include "jobs/dialogue.h"
#include "jobs/job_tally.h"
#include "texts/screen_texts.h"

namespace {

void CountVerified(int attempts) {
  ++Tally.cellsVerified;
  if (attempts > 1) ++Tally.cellsRetried;
}

void CountPassedOver(const CellDifference& cell) {
  // The list stops at kPassedOverNamed cells; the count goes on.
  if (Tally.firstPassedOver.size() < kPassedOverNamed) Tally.firstPassedOver.push_back(cell);
  ++Tally.cellsPassedOver;
}

}  // namespace

void BurnWithRetry(uint16_t cell, const std::function<uint8_t()>& takeValue) {
  BurnWithRetryBy(cell, takeValue, BurnCell);
}

void BurnWithRetryBy(uint16_t cell, const std::function<uint8_t()>& takeValue,
                     const std::function<bool(uint16_t cell, uint8_t value)>& burn) {
  ProgressStep(kBurnProgress, cell);
  uint8_t value = takeValue();
  for (int attempts = 1;; ++attempts) {
    bool verified = burn(cell, value);
    if (verified) CountVerified(attempts);
    // Held while the prompt waits: a run that ends there names the cell.
    Tally.failing = verified ? std::nullopt : std::optional(CellDifference{cell, value, Card.VerifyRead});
    bool retry = !verified && BurnErrorPrompt();
    if (!verified && !retry) CountPassedOver(*Tally.failing);
    if (!retry) Tally.failing.reset();
    // Only the last attempt is digested, so a retried cell enters the checksums once, with the
    // byte it finally read back.
    if (!retry) CountCellInDigests(cell, Card.VerifyRead, value);
    EscTest();
    if (!retry) return;
    // The prompt wiped the row from the number on, so the number is written again.
    ProgressStep(kBurnProgress, cell);
  }
}
