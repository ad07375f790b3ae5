#include "jobs/file_fault.h"

#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "platform/terminal/stderr_note.h"
#include "platform/terminal/visible_text.h"
#include "texts/exit_codes.h"
#include "texts/file_refusals.h"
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
    {LineFault::PastLastCell, kPastLastCellFault}, {LineFault::NoRecord, kUnknownLineFault},
};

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
  EndWith(Worded(refusal.note, {Settings.FileName, std::to_string(lineNumber)}));
}

void ReportNoData(NoDataKind kind) {
  const Refusal& refusal = RefusalOf(kind);
  WriteLine(refusal.screen);
  EndWith(Worded(refusal.note, {Settings.FileName}));
}
