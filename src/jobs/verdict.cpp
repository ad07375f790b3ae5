#include "jobs/verdict.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "jobs/card_verdict.h"
#include "jobs/checksum_verdict.h"
#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "jobs/verify_diagnosis.h"
#include "platform/clock/delay.h"
#include "texts/hex_number.h"
#include "texts/verdict_words.h"
#include "texts/worded.h"

namespace {

// A job's verdict before it is worded: the outcome, its counts, and what
// the hex file's line says.
struct JobWords {
  Outcome outcome;
  std::string counts;
  std::vector<std::string> concerns = {};
};

std::string Number(int32_t count) { return std::to_string(count); }

std::string Hex(int32_t cell) { return WordInHex(static_cast<uint16_t>(cell)); }

JobWords ReadVerdict() {
  const JobTally& t = Tally;
  int32_t first = Settings.StartAddress;
  int32_t last = first + t.cellsRead - 1;
  std::string range = t.cellsRead == 0 ? ""
                      : t.cellsRead == 1 ? Worded(kOneCellRange, {Hex(first)})
                                         : Worded(kCellRange, {Hex(first), Hex(last)});
  if (!t.completed && t.cellsRead == 0) return {Outcome::ReadEndedEarly, std::string(kNoCellRead)};
  if (!t.completed)
    return {Outcome::ReadEndedEarly, Worded(kReadIncomplete, {CellsCounted(t.cellsRead), range, Settings.FileName})};
  return {Outcome::ReadComplete,
          Worded(kReadInto, {CellsCounted(t.cellsRead), range, Settings.FileName, kFileKinds[Settings.Format]})};
}

std::string Byte(uint8_t value) { return ByteInHex(value); }

// The first few cells named with the file's byte and the chip's (a blank
// check's expected byte is no file's: only the chip's), then how many more.
std::string Named(const std::vector<CellDifference>& first, int32_t count, bool fromFile) {
  std::string named;
  for (const CellDifference& d : first) {
    if (!named.empty()) named += kNamedJoin;
    named += fromFile ? Worded(kCellFileAndChip, {Hex(d.cell), Byte(d.expected), Byte(d.held)})
                      : Worded(kCellHolds, {Hex(d.cell), Byte(d.held)});
  }
  int32_t more = count - static_cast<int32_t>(first.size());
  if (more > 0) named += Worded(kAndMore, {Number(more)});
  return named;
}

std::string PassedOver() {
  const JobTally& t = Tally;
  return Worded(kPassedOver, {CellsCounted(t.cellsPassedOver), Named(t.firstPassedOver, t.cellsPassedOver, true)});
}

// Why the end record may be missing: srec_cat leaves it out of Motorola and
// Tektronix files given no execution start address, and ends the other
// formats' files with it always.
std::string MissingEndRecordCause() {
  if (Settings.Format == Motorola || Settings.Format == Tektronix) return std::string(kEndRecordOnlyWithStart);
  return Worded(kEndRecordAlways, {kFileKinds[Settings.Format]});
}

// A file read to its end without an end record lost nothing of what it
// holds: srec_cat writes such files. Said, but no fault: a fault of the
// file ends the run before the job.
std::vector<std::string> FileConcerns() {
  const JobTally& t = Tally;
  if (Settings.Format == Binary || !t.completed || !t.endRecordMissing) return {};
  return {Worded(kNoEndRecord, {MissingEndRecordCause()})};
}

// The file's concerns on a line of their own.
std::string AboutTheFile(const std::vector<std::string>& concerns) {
  std::string joined;
  for (const std::string& concern : concerns) joined += (joined.empty() ? "" : std::string(kNamedJoin)) + concern;
  return Worded(kAboutTheFile, {Settings.FileName, joined});
}

// An intelligent burn's work: its pulses, the cells it left alone, its time.
std::string Work() {
  const JobTally& t = Tally;
  int32_t pulsed = t.cellsVerified + t.cellsPassedOver + (t.failing ? 1 : 0);
  std::string pulses = std::to_string(t.pulsesGiven);
  std::string work = Worded(t.pulsesGiven == 1 ? kOnePulse : kManyPulses, {pulses});
  if (pulsed > 0) {
    char average[32];
    std::snprintf(average, sizeof average, "%.2f", static_cast<double>(t.pulsesGiven) / pulsed);
    work += Worded(kPulsesPerCell, {average, Number(t.mostPulses), Hex(t.mostPulsesCell)});
  }
  uint64_t tenths = (ClockMicroseconds() - t.burnBegan) / 100000;
  return work + Worded(kAlreadyRight, {CellsCounted(t.cellsAlreadyRight),
                                       std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)});
}

JobWords BurnVerdict() {
  const JobTally& t = Tally;
  if (t.cellsUntakable > 0)
    return {Outcome::BurnRefused, Worded(t.cellsUntakable == 1 ? kOneUntakable : kManyUntakable,
                                         {Number(t.cellsUntakable), Named(t.firstUntakable, t.cellsUntakable, true)})};
  Outcome outcome = !t.completed            ? Outcome::BurnEndedEarly
                    : t.cellsPassedOver > 0 ? Outcome::BurnFinishedWithFaults
                                            : Outcome::BurnComplete;
  std::string counts = Worded(kBurntAndVerified, {CellsCounted(t.cellsVerified)});
  if (t.cellsRetried > 0) counts += Worded(kRetried, {Number(t.cellsRetried)});
  if (t.cellsPassedOver > 0) counts += PassedOver();
  if (t.failing)
    counts += Worded(kFailingCell, {Hex(t.failing->cell), Byte(t.failing->expected), Byte(t.failing->held)});
  if (Settings.Intelligent) counts += Work();
  return {outcome, counts, FileConcerns()};
}

// What the pattern of the differences points at, if anything.
std::string Diagnosis() {
  VerifyDiagnosis diagnosis = DiagnoseVerify(Tally.compared);
  std::string words;
  for (const StuckDataLine& line : diagnosis.dataLines) {
    std::string level = Number(line.level);
    words += Worded(kStuckDataLine, {Number(line.bit), level, level, CellsCounted(line.cellsAgainst), Number(1 - line.level)});
  }
  for (int line : diagnosis.addressLines)
    words += Worded(kLostAddressLine, {Number(line), WordInHex(static_cast<uint16_t>(1 << line))});
  return words;
}

JobWords VerifyVerdict() {
  const JobTally& t = Tally;
  std::vector<std::string> concerns = FileConcerns();
  std::string counts = Worded(kCompared, {CellsCounted(t.cellsCompared)});
  if (t.cellsDiffering > 0)
    counts = Worded(kDiffering, {Number(t.cellsDiffering), counts, Number(t.cellsStillBurnable),
                                 Named(t.firstDiffering, t.cellsDiffering, true)});
  if (!t.completed) return {Outcome::VerifyEndedEarly, counts, concerns};
  if (t.cellsDiffering > 0) return {Outcome::VerifyFoundDifferences, counts + Diagnosis(), concerns};
  return {Outcome::VerifyComplete, Worded(kAllEqual, {CellsCounted(t.cellsCompared)}), concerns};
}

JobWords BlankCheckVerdict() {
  const JobTally& t = Tally;
  std::string counts = Worded(kChecked, {CellsCounted(t.cellsCompared)});
  if (t.cellsDiffering > 0)
    counts = Worded(kNotErased, {Number(t.cellsDiffering), counts, Named(t.firstDiffering, t.cellsDiffering, false)});
  if (!t.completed) return {Outcome::BlankCheckEndedEarly, counts};
  if (t.cellsDiffering > 0) return {Outcome::BlankCheckFoundWrittenCells, counts};
  return {Outcome::BlankCheckComplete, Worded(kAllErased, {CellsCounted(t.cellsCompared)})};
}

JobWords JobVerdict() {
  if (Settings.Command == 'L') return ReadVerdict();
  if (Settings.Command == 'V') return VerifyVerdict();
  if (Settings.Command == 'P') return BlankCheckVerdict();
  return BurnVerdict();
}

// Cells that read differently in repeated reads, named with their readings.
std::string UnstableCells() {
  const JobTally& t = Tally;
  std::string named;
  for (const UnstableCell& unstable : t.firstUnstable) {
    std::string readings;
    for (uint8_t reading : unstable.readings) readings += (readings.empty() ? "" : " ") + Byte(reading);
    if (!named.empty()) named += kNamedJoin;
    named += Worded(kUnstableCell, {Hex(unstable.cell), readings});
  }
  int32_t more = t.cellsUnstable - static_cast<int32_t>(t.firstUnstable.size());
  if (more > 0) named += Worded(kAndMore, {Number(more)});
  return Worded(kUnstableCells, {CellsCounted(t.cellsUnstable), Number(Settings.Reads), named});
}

// A job through every cell is not complete where cells read unstably.
Outcome WithoutComplete(Outcome outcome) {
  if (outcome == Outcome::ReadComplete) return Outcome::ReadFoundUnstableCells;
  if (outcome == Outcome::VerifyComplete) return Outcome::VerifyFoundUnstableCells;
  if (outcome == Outcome::BlankCheckComplete) return Outcome::BlankCheckFoundUnstableCells;
  return outcome;
}

JobWords WithUnstableCells(JobWords job) {
  if (Tally.cellsUnstable == 0) return job;
  return {WithoutComplete(job.outcome), job.counts + UnstableCells(), job.concerns};
}

// After a job that read nothing but FFh the card was asked: an answer is
// why the FFh can be trusted; no answer puts the job's words aside.
JobWords WithCardAnswer(JobWords job) {
  if (!Tally.cardAnswered) return job;
  if (*Tally.cardAnswered) {
    job.counts += CardAnswersWords();
    return job;
  }
  return {NoCardOutcome(), NoCardCounts(), job.concerns};
}

// A break or a runtime error after the job had done every cell: the exit
// code is the failure's.
std::optional<LaterFailure> FailureAfterTheJob(const ProgramEnd& end) {
  if (!Tally.completed || !end.Failed()) return std::nullopt;
  return LaterFailure{end.kind == EndKind::Break ? std::string(kBreakFailure) : end.reason, end.code};
}

}  // namespace

std::vector<std::string> Verdict(const ProgramEnd& end) {
  if (!Tally.started) return {};
  JobWords job = WithCardAnswer(WithUnstableCells(JobVerdict()));
  std::vector<std::string> lines = {VerdictLine(job.outcome, job.counts, FailureAfterTheJob(end))};
  if (!job.concerns.empty()) lines.push_back(AboutTheFile(job.concerns));
  for (const std::string& line : ChecksumLines()) lines.push_back(line);
  return lines;
}
