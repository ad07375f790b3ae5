/*
 * Closes a job: settles whether a card is there at all, writes the end of the row, then chooses
 * how the run ends. Both the words and the exit follow from the tally, which must be complete by
 * then. The row can name differing and unstable cells together, while the exit code tells only one
 * finding.
 */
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

// An erased chip and a bus with nothing behind it both read FFh throughout;
// a cell that read differently had something behind it.
void AskTheCardAfterErasedReads() {
  const CellDigest& read = Tally.chipCells;
  if (read.Count() > 0 && read.OnlyErased() && Tally.cellsUnstable == 0) Tally.cardAnswered = CardAnswers();
}

std::string CellCount(int32_t count) { return Counted(count, kOneCellCount, kCellsCount); }

std::string RowEnd() {
  int32_t differing = Tally.cellsDiffering;
  int32_t unstable = Tally.cellsUnstable;
  bool blankCheck = Settings.Command == 'P';
  // An optional that was never set does not equal false, so a card that was not asked does not
  // count as absent.
  if (Tally.cardAnswered == false) return std::string(kJobFoundNoCard);
  if (differing == 0 && unstable == 0) return std::string(kJobDone);
  if (differing == 0) return Worded(kRowUnstable, {CellCount(unstable)});
  if (unstable == 0) return Worded(blankCheck ? kRowNotErased : kRowDiffering, {CellCount(differing)});
  return Worded(blankCheck ? kRowNotErasedUnstable : kRowDifferingUnstable,
                {CellCount(differing), std::to_string(unstable)});
}

}  // namespace

void FinishJob() {
  AskTheCardAfterErasedReads();
  // Set before the halts below, so that a job ended for what it found still counts as having done
  // every cell.
  Tally.completed = true;
  WriteLine(RowEnd());
  // Comes before the test for differences: a verify with no card reads FFh throughout and may
  // differ in many cells.
  if (Tally.cardAnswered == false) Halt(kExitNoCardAnswers);
  if (Tally.cellsUnstable > 0) Halt(kExitUnstableCells);
  if (Tally.cellsDiffering > 0) Halt(kExitDifferenceFound);
}
