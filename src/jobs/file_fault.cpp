/*
 * Ends the run over what its file holds. Each report picks a refusal, writes its screen text, with
 * the offending line where there is one, and passes the worded note to EndWith, which holds it and
 * halts. No report returns, so callers need no path behind one.
 */
#include "jobs/file_fault.h"

#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "platform/files/job_file.h"
#include "platform/line_limit.h"
#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "platform/terminal/stderr_note.h"
#include "platform/terminal/visible_text.h"
#include "texts/exit_codes.h"
#include "texts/file_refusals.h"
#include "texts/hex_number.h"
#include "texts/notes.h"
#include "texts/worded.h"

namespace {

struct FaultRefusal {
  LineFault fault;
  const Refusal& refusal;
};

constexpr FaultRefusal kLineFaults[] = {
    {LineFault::Checksum, kChecksumFault},     {LineFault::Cut, kCutLineFault},
    {LineFault::NoHexDigit, kNoHexDigitFault}, {LineFault::IntelType, kIntelTypeFault},
    {LineFault::IntelBase, kIntelBaseFault},
    {LineFault::PastLastCell, kPastLastCellFault}, {LineFault::NoRecord, kUnknownLineFault},
    {LineFault::TooLong, kTooLongFault},
};

// A fault without a row in kLineFaults stops the run as an inconsistency, so a new LineFault that
// can reach a report needs its row.
const Refusal& RefusalOf(LineFault fault) {
  for (const FaultRefusal& row : kLineFaults)
    if (row.fault == fault) return row.refusal;
  ConsistencyStop("no report for a line fault");
}

const Refusal& RefusalOf(NoDataKind kind) {
  switch (kind) {
    case NoDataKind::NoRecord: return kNoRecordFault;
    case NoDataKind::ExtendedTektronix: return kExtendedTektronixFault;
    case NoDataKind::NoCell: return kNoCellFault;
  }
  ConsistencyStop("no report for a file without data");
}

// The name as one word of a shell command line.
std::string ShellWord(const std::string& name) {
  // An empty name is quoted too, or it would vanish from the command line.
  bool plain = !name.empty() && name.find_first_not_of(
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-/+") == std::string::npos;
  if (plain) return name;
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes them, stands escaped and opens
  // them again: it's becomes 'it'\''s'.
  for (char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A link beside the file, named as it is but for its ending: "ln -s fw.s19
// dir/fw.HEX" for dir/fw.s19 (a link's target is taken from where it lies).
struct LinkWords {
  std::string target;
  std::string link;
};

LinkWords HexLinkFor(const std::string& name) {
  // npos + 1 wraps to 0, so a bare name is its own last part.
  size_t lastPart = name.find_last_of('/') + 1;  // 0 without a directory
  size_t ending = name.find_last_of('.');
  // A dot is an ending only behind the first character of the last part: "dir.d/fw" gives
  // "dir.d/fw.HEX" and ".fw" gives ".fw.HEX", both with the stem whole.
  size_t stemEnd = ending != std::string::npos && ending > lastPart ? ending : name.size();
  return {ShellWord(name.substr(lastPart)), ShellWord(name.substr(0, stemEnd) + ".HEX")};
}

// Before the job the file is refused; in it (the file changed since) the
// verdict says what was done.
[[noreturn]] void EndWith(const std::string& what) {
  HoldNote(Tally.started ? what : Worded(kRefusedNote, {what, std::string(kNothingDone)}));
  Halt(kExitRefused);
}

}  // namespace

void ReportLineFault(size_t lineNumber, const std::string& line, LineFault fault) {
  const Refusal& refusal = RefusalOf(fault);
  WriteLine(refusal.screen);
  WriteLine(Visible(line));
  // Each line fault's note is given the same three values, in this order: file name, line number,
  // line limit.
  EndWith(Worded(refusal.note, {Settings.FileName, std::to_string(lineNumber), std::to_string(kLineLimit)}));
}

void ReportLinePastChip(size_t lineNumber, const std::string& line) {
  WriteLine(kPastChipFault.screen);
  WriteLine(Visible(line));
  // Needs Settings.Chip to be set. A size of 8192 gives 1FFFh, and 65536 gives FFFFh, which still
  // fits 16 bits.
  std::string chipLast = WordInHex(static_cast<uint16_t>(Settings.Chip->size - 1));
  EndWith(Worded(kPastChipFault.note, {Settings.FileName, std::to_string(lineNumber), chipLast,
                                       std::string(Settings.Chip->name)}));
}

void ReportNoData(NoDataKind kind) {
  const Refusal& refusal = RefusalOf(kind);
  WriteLine(refusal.screen);
  EndWith(Worded(refusal.note, {Settings.FileName}));
}

void ReportRecordsInImage(RecordFormat held) {
  WriteLine(kRecordsInImageRefusal.screen);
  std::string advice;
  // A link is advised for a regular file only; otherwise the advice stays empty.
  if (JobFileFound().regular) {
    LinkWords link = HexLinkFor(Settings.FileName);
    advice = Worded(kHexLinkAdvice, {link.target, link.link});
  }
  EndWith(Worded(kRecordsInImageRefusal.note, {Settings.FileName, kFileKinds[held], advice}));
}
