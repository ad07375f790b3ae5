/*
 * Words the verdict on a job that read only FFh, for a card that answers and for none. The command
 * letter picks the outcome and whether the file is mentioned.
 */
#include "jobs/card_verdict.h"

#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "platform/pc/port_io.h"
#include "texts/worded.h"

namespace {

// "port 1": the number the command line gave for the base it took.
std::string Port() {
  PortBaseTable table = PrinterPortTable();
  // Index 0 gives "port 1"; a base that is not in the table gets the words without a number.
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == Settings.PortBase) return Worded(kPortNumbered, {std::to_string(i + 1)});
  return std::string(kThePort);
}

std::string Slot() { return std::to_string(Settings.Slot); }

}  // namespace

std::string CardAnswersWords() { return Worded(kCardAnswers, {Slot()}); }

Outcome NoCardOutcome() {
  if (Settings.Command == 'L') return Outcome::ReadFoundNoCard;
  return Settings.Command == 'V' ? Outcome::VerifyFoundNoCard : Outcome::BlankCheckFoundNoCard;
}

std::string NoCardCounts() {
  std::string counts = Worded(kNoCardAnswers, {CellsCounted(Tally.chipCells.Count()), Slot(), Port()});
  // Only this command has put the FFh bytes into a file.
  if (Settings.Command == 'L') counts += Worded(kOnlyFFhKept, {Settings.FileName});
  return counts;
}
