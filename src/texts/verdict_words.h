#pragma once
#include <optional>
#include <string>
#include <string_view>

// What a job's verdict says the chip now holds, before the counts.
enum class Outcome {
  BurnComplete,  // every cell the file gave burnt and verified
  BurnFinishedWithFaults,  // cells passed over after a failed verify
  BurnEndedEarly,
  BurnRefused,  // the chip cannot take the file: nothing burnt
  ReadComplete,
  ReadEndedEarly,
  VerifyComplete,  // every cell the file gave equal
  VerifyFoundDifferences,
  VerifyEndedEarly,
  BlankCheckComplete,
  BlankCheckFoundWrittenCells,
  BlankCheckEndedEarly,
  // Nothing but FFh read, and the card, asked after the job, does not answer.
  ReadFoundNoCard,
  VerifyFoundNoCard,
  BlankCheckFoundNoCard,
  // Through every cell, and repeated reads found cells reading differently.
  ReadFoundUnstableCells,
  VerifyFoundUnstableCells,
  BlankCheckFoundUnstableCells,
};

inline constexpr Outcome kOutcomes[] = {
    Outcome::BurnComplete,           Outcome::BurnFinishedWithFaults,   Outcome::BurnEndedEarly,
    Outcome::BurnRefused,
    Outcome::ReadComplete,           Outcome::ReadEndedEarly,           Outcome::VerifyComplete,
    Outcome::VerifyFoundDifferences, Outcome::VerifyEndedEarly,
    Outcome::BlankCheckComplete,     Outcome::BlankCheckFoundWrittenCells, Outcome::BlankCheckEndedEarly,
    Outcome::ReadFoundNoCard,        Outcome::VerifyFoundNoCard,        Outcome::BlankCheckFoundNoCard,
    Outcome::ReadFoundUnstableCells, Outcome::VerifyFoundUnstableCells, Outcome::BlankCheckFoundUnstableCells,
};

// The counts behind the outcome, and the hex file's line; each "{}" takes
// a value, in order (see Worded).
inline constexpr std::string_view kOneCell = "{} cell";
inline constexpr std::string_view kManyCells = "{} cells";
inline constexpr std::string_view kNoCellRead = "no cell read";
inline constexpr std::string_view kCellRange = " ({} to {})";
inline constexpr std::string_view kOneCellRange = " ({})";
inline constexpr std::string_view kReadIncomplete = "{}{} read; {} is incomplete";
inline constexpr std::string_view kReadInto = "{}{} into {} ({})";
inline constexpr std::string_view kCellFileAndChip = "{} file {} chip {}";
inline constexpr std::string_view kCellHolds = "{} holds {}";
inline constexpr std::string_view kNamedJoin = "; ";
inline constexpr std::string_view kAndMore = "; and {} more";
inline constexpr std::string_view kBurntAndVerified = "{} burnt and verified";
inline constexpr std::string_view kRetried = ", {} of them after more than one attempt";
inline constexpr std::string_view kPassedOver = "; {} passed over after a failed verify: {}";
inline constexpr std::string_view kFailingCell = "; cell {} failed its verify: file {} chip {}";
// An intelligent burn's work, and its refusal of a chip that is not erased.
inline constexpr std::string_view kOnePulse = "; {} pulse";
inline constexpr std::string_view kManyPulses = "; {} pulses";
inline constexpr std::string_view kPulsesPerCell = ", {} per cell burnt, at most {} at cell {}";
inline constexpr std::string_view kAlreadyRight = "; {} already right, no pulse; {} s";
inline constexpr std::string_view kOneUntakable =
    "{} cell holds a 0 where the file wants a 1, the chip is not erased; nothing was burnt: {}";
inline constexpr std::string_view kManyUntakable =
    "{} cells hold a 0 where the file wants a 1, the chip is not erased; nothing was burnt: {}";
inline constexpr std::string_view kCompared = "{} compared";
inline constexpr std::string_view kDiffering = "{} of {} differ, {} of them could still be burnt without an erase: {}";
inline constexpr std::string_view kAllEqual = "all {} equal";
inline constexpr std::string_view kChecked = "{} checked";
inline constexpr std::string_view kNotErased = "{} of {} not erased: {}";
inline constexpr std::string_view kAllErased = "all {} erased";
// After a job that read nothing but FFh, what the card said when asked:
// the slot, and the printer port ("port 1") where none answered.
inline constexpr std::string_view kCardAnswers = "; every cell read FFh, and the card in slot {} answers: the chip reads erased";
inline constexpr std::string_view kNoCardAnswers =
    "{} read FFh, as the bus reads with nothing behind it, and no card answers in slot {} on {} (check the "
    "cable, the box's power, the port and the slot)";
inline constexpr std::string_view kPortNumbered = "port {}";
inline constexpr std::string_view kThePort = "the port";
inline constexpr std::string_view kOnlyFFhKept = "; {} holds only FFh";
// What a verify's differences point at, behind their count: a data line
// stuck at a level, an address line that does not reach the chip.
inline constexpr std::string_view kStuckDataLine =
    "; the differences point at data line D{} stuck at {}: it reads {} in every cell, also in the {} where the "
    "file has {}";
inline constexpr std::string_view kLostAddressLine =
    "; the differences point at address line A{}, which does not reach the chip: cells {} apart read alike "
    "where the file's differ";
// Cells that read differently in repeated reads, each with its readings
// ("0100h read 7Fh FFh 7Fh"), and which of them the job took.
inline constexpr std::string_view kUnstableCells = "; {} read differently in {} reads each, taken as most reads gave them: {}";
inline constexpr std::string_view kUnstableCell = "{} read {}";
// A line of checksums: whose ("chip ", "file " or none), the cells covered,
// their 16-bit byte sum, CRC-32 and SHA-1.
inline constexpr std::string_view kChecksums = "{}{}: sum16 {}, crc32 {}, sha1 {}";
inline constexpr std::string_view kChipsChecksums = "chip ";
inline constexpr std::string_view kFilesChecksums = "file ";
inline constexpr std::string_view kOneCellCovered = "cell {}";
inline constexpr std::string_view kCellsCovered = "cells {}-{}";
inline constexpr std::string_view kCellsInFileOrder = "{} cells in the file's order, {} first, {} last";
// A hex file's line: its name, then what is remarked of it.
inline constexpr std::string_view kAboutTheFile = "{}: {}";
inline constexpr std::string_view kNoEndRecord = "it has no end record, and every line of it was read ({})";
inline constexpr std::string_view kEndRecordOnlyWithStart =
    "srec_cat writes an end record only when given an execution start address, e.g. -Execution_Start_Address=0";
inline constexpr std::string_view kEndRecordAlways = "srec_cat always ends {} with one: the file may have been cut short";

// A run that failed (a break, a runtime error) after its job had done every
// cell: why, and the exit code, which is the failure's.
struct LaterFailure {
  std::string why;  // empty: not known
  int code;
};

// Why a break failed the run.
inline constexpr std::string_view kBreakFailure = "a break (Ctrl-C or a signal)";

// The verdict's line up to its colon: "burn complete"; after a later failure
// never complete: "burn done, then the run failed".
std::string OutcomeLead(Outcome outcome, bool failedLater);

// "1 cell", "N cells".
std::string CellsCounted(long long count);

// "LEAD: COUNTS", and after a later failure "; the failure: WHY; exit code N".
std::string VerdictLine(Outcome outcome, const std::string& counts, const std::optional<LaterFailure>& failure);
