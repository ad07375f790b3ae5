#include "jobs/job_end.h"

#include <string>

#include "hardware/card.h"
#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "texts/exit_codes.h"
#include "texts/screen_texts.h"
#include "texts/worded.h"

namespace {

// An erased chip and a bus with nothing behind it both read FFh throughout.
void AskTheCardAfterErasedReads() {
  const CellDigest& read = Tally.chipCells;
  if (read.Count() > 0 && read.OnlyErased()) Tally.cardAnswered = CardAnswers();
}

std::string RowEnd() {
  int32_t count = Tally.cellsDiffering;
  if (Tally.cardAnswered == false) return std::string(kJobFoundNoCard);
  if (count == 0) return std::string(kJobDone);
  bool one = count == 1;
  std::string_view pattern = Settings.Command == 'P' ? (one ? kOneCellNotErased : kCellsNotErased)
                                                     : (one ? kOneCellDiffering : kCellsDiffering);
  return Worded(pattern, {std::to_string(count)});
}

}  // namespace

void FinishJob() {
  AskTheCardAfterErasedReads();
  Tally.completed = true;
  WriteLine(RowEnd());
  if (Tally.cardAnswered == false) Halt(kExitNoCardAnswers);
  if (Tally.cellsDiffering > 0) Halt(kExitDifferenceFound);
}
