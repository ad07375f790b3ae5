#include "jobs/verdict.h"

#include <optional>

#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "texts/hex_number.h"
#include "texts/verdict_words.h"

namespace {

// A job's verdict before it is worded: the outcome, its counts, and what
// the hex file's line says.
struct JobWords {
  Outcome outcome;
  std::string counts;
  std::vector<std::string> concerns = {};
};

std::string Cells(int32_t count) {
  return std::to_string(count) + (count == 1 ? " cell" : " cells");
}

std::string Records(int32_t count, const std::string& kind) {
  return std::to_string(count) + " " + kind + (count == 1 ? " record" : " records");
}

std::string Hex(int32_t cell) { return WordInHex(static_cast<uint16_t>(cell)); }

JobWords ReadVerdict() {
  const JobTally& t = Tally;
  int32_t first = Settings.StartAddress;
  int32_t last = first + t.cellsRead - 1;
  std::string range = t.cellsRead == 0 ? ""
                      : t.cellsRead == 1 ? " (" + Hex(first) + ")"
                                         : " (" + Hex(first) + " to " + Hex(last) + ")";
  if (!t.completed && t.cellsRead == 0) return {Outcome::ReadEndedEarly, "no cell read"};
  if (!t.completed)
    return {Outcome::ReadEndedEarly,
            Cells(t.cellsRead) + range + " read; " + Settings.FileName + " is incomplete"};
  return {Outcome::ReadComplete, Cells(t.cellsRead) + range + " into " + Settings.FileName + " (" +
                                     kFileKinds[Settings.Format] + ")"};
}

std::string Byte(uint8_t value) { return ByteInHex(value); }

std::string FileAndChip(const CellDifference& d) {
  return "file " + Byte(d.expected) + " chip " + Byte(d.held);
}

// The first few cells named with the file's byte and the chip's (a blank
// check's expected byte is no file's: only the chip's), then how many more.
std::string Named(const std::vector<CellDifference>& first, int32_t count, bool fromFile) {
  std::string named;
  for (const CellDifference& d : first)
    named += (named.empty() ? "" : "; ") + Hex(d.cell) + (fromFile ? " " + FileAndChip(d) : " holds " + Byte(d.held));
  int32_t more = count - static_cast<int32_t>(first.size());
  if (more > 0) named += "; and " + std::to_string(more) + " more";
  return named;
}

std::string PassedOver() {
  const JobTally& t = Tally;
  return "; " + Cells(t.cellsPassedOver) + " passed over after a failed verify: " +
         Named(t.firstPassedOver, t.cellsPassedOver, true);
}

// The name as one word of a shell command line.
std::string ShellWord(const std::string& name) {
  bool plain = !name.empty() && name.find_first_not_of(
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-/+") == std::string::npos;
  if (plain) return name;
  std::string quoted = "'";
  for (char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// "FILE" as the stem of a name for the rewritten file that still ends in .HEX.
std::string RewrittenName() {
  std::string stem = Settings.FileName;
  if (stem.size() > 4) stem.resize(stem.size() - 4);
  return stem + "-s1.HEX";
}

// What of a hex file did not reach the chip (or the comparison: done "compared"
// in place of "burnt") as it stands: each makes the job one with faults.
std::vector<std::string> FileFaults(const std::string& done) {
  const JobTally& t = Tally;
  std::vector<std::string> concerns;
  if (Settings.Format == Binary) return concerns;
  if (t.wideRecords > 0)
    concerns.push_back(Records(t.wideRecords, "S2/S3 data") +
                       " skipped, only S1 records are " + done + " (srec_cat " +
                       ShellWord(Settings.FileName) +
                       " -Motorola -o " + ShellWord(RewrittenName()) +
                       " -Motorola -Address_Length=2 -Execution_Start_Address=0 rewrites them as S1)");
  if (t.extendedAddresses > 0)
    concerns.push_back(Records(t.extendedAddresses, "Intel extended address") +
                       " ignored, the data went to their 16-bit addresses");
  if (t.wrappedRecords > 0)
    concerns.push_back(Records(t.wrappedRecords, "data") + " ran past FFFFh and went on at 0000h");
  // Only a file read to its end can be said to lack data.
  if (t.completed && t.dataRecords == 0) concerns.push_back("no data at all: nothing was " + done);
  return concerns;
}

// Why the end record may be missing: srec_cat leaves it out of Motorola and
// Tektronix files given no execution start address, and ends the other
// formats' files with it always.
std::string MissingEndRecordCause() {
  if (Settings.Format == Motorola || Settings.Format == Tektronix)
    return "srec_cat writes an end record only when given an execution start address, e.g. "
           "-Execution_Start_Address=0";
  return std::string("srec_cat always ends ") + kFileKinds[Settings.Format] +
         " with one: the file may have been cut short";
}

// A file read to its end without an end record lost nothing of what it
// holds: srec_cat writes such files. Said, but no fault.
std::vector<std::string> FileRemarks() {
  const JobTally& t = Tally;
  if (Settings.Format == Binary || !t.completed || !t.endRecordMissing || t.dataRecords == 0) return {};
  return {"it has no end record, and every line of it was read (" + MissingEndRecordCause() + ")"};
}

// The faults, then the remarks.
std::vector<std::string> FileConcerns(std::vector<std::string> faults) {
  for (const std::string& remark : FileRemarks()) faults.push_back(remark);
  return faults;
}

// The file's concerns on a line of their own.
std::string AboutTheFile(const std::vector<std::string>& concerns) {
  std::string about = Settings.FileName + ": ";
  for (size_t i = 0; i < concerns.size(); ++i) about += (i > 0 ? "; " : "") + concerns[i];
  return about;
}

JobWords BurnVerdict() {
  const JobTally& t = Tally;
  std::vector<std::string> faults = FileFaults("burnt");
  Outcome outcome = !t.completed ? Outcome::BurnEndedEarly
                    : t.cellsPassedOver > 0 || !faults.empty() ? Outcome::BurnFinishedWithFaults
                                                               : Outcome::BurnComplete;
  std::string counts = Cells(t.cellsVerified) + " burnt and verified";
  if (t.cellsRetried > 0) counts += ", " + std::to_string(t.cellsRetried) + " of them after more than one attempt";
  if (t.cellsPassedOver > 0) counts += PassedOver();
  if (t.failing) counts += "; cell " + Hex(t.failing->cell) + " failed its verify: " + FileAndChip(*t.failing);
  return {outcome, counts, FileConcerns(faults)};
}

JobWords VerifyVerdict() {
  const JobTally& t = Tally;
  std::vector<std::string> faults = FileFaults("compared");
  std::vector<std::string> concerns = FileConcerns(faults);
  std::string counts = Cells(t.cellsCompared) + " compared";
  if (t.cellsDiffering > 0)
    counts = std::to_string(t.cellsDiffering) + " of " + counts + " differ, " +
             std::to_string(t.cellsStillBurnable) + " of them could still be burnt without an erase: " +
             Named(t.firstDiffering, t.cellsDiffering, true);
  if (!t.completed) return {Outcome::VerifyEndedEarly, counts, concerns};
  if (t.cellsDiffering > 0) return {Outcome::VerifyFoundDifferences, counts, concerns};
  if (!faults.empty()) return {Outcome::VerifyFinishedWithFaults, counts + ", all equal", concerns};
  return {Outcome::VerifyComplete, "all " + Cells(t.cellsCompared) + " equal", concerns};
}

JobWords BlankCheckVerdict() {
  const JobTally& t = Tally;
  std::string counts = Cells(t.cellsCompared) + " checked";
  if (t.cellsDiffering > 0)
    counts = std::to_string(t.cellsDiffering) + " of " + counts + " not erased: " + Named(t.firstDiffering, t.cellsDiffering, false);
  if (!t.completed) return {Outcome::BlankCheckEndedEarly, counts};
  if (t.cellsDiffering > 0) return {Outcome::BlankCheckFoundWrittenCells, counts};
  return {Outcome::BlankCheckComplete, "all " + Cells(t.cellsCompared) + " erased"};
}

JobWords JobVerdict() {
  if (Settings.Command == 'L') return ReadVerdict();
  if (Settings.Command == 'V') return VerifyVerdict();
  if (Settings.Command == 'P') return BlankCheckVerdict();
  return BurnVerdict();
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
  JobWords job = JobVerdict();
  std::vector<std::string> lines = {VerdictLine(job.outcome, job.counts, FailureAfterTheJob(end))};
  if (!job.concerns.empty()) lines.push_back(AboutTheFile(job.concerns));
  return lines;
}
