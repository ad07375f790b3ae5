#pragma once
#include <string_view>

// The English notes on stderr beside the German screen, for a script's log;
// each "{}" takes a value, in order (see Worded). The notes on the port's
// backends are the terminal's.

// Every note starts "kelvaro: ".
inline constexpr std::string_view kProgramName = "kelvaro";

// A refusal (see refusals.h): what, then what was left alone.
inline constexpr std::string_view kRefusedNote = "refused: {}; {}";
inline constexpr std::string_view kNothingDone = "nothing was done";
inline constexpr std::string_view kNothingDoneFileKept = "nothing was done, {} is kept as it was";
// A number refused that is written as hex is elsewhere: the digits as $
// takes them.
inline constexpr std::string_view kNoNumberHexNote = "{} {} is no number (hex is written ${})";
// An argument as typed, cut short.
inline constexpr std::string_view kLongArgument = "\"{}...\" ({} characters)";
// The job a missing file was named for; the job short of its range.
inline constexpr std::string_view kBurnOfFile = "burn";
inline constexpr std::string_view kVerifyOfFile = "verify the chip against";
inline constexpr std::string_view kReadJob = "a read";
inline constexpr std::string_view kBlankCheckJob = "a blank check";
// What does not fit: an image's bytes, or a range's cells.
inline constexpr std::string_view kImageBytes = "the image's {} bytes";
inline constexpr std::string_view kRangeCells = "{} cells";
// Why a blank check's range holds no cell.
inline constexpr std::string_view kLengthOfNoCell = "a length of {}";
inline constexpr std::string_view kRangeWraps = "{} cells from cell {} end past the largest 32-bit number and wrap";

// A number the field cannot hold, taken by its low bits: named in a
// refusal, or warned of before the job.
inline constexpr std::string_view kTakenModulo = "taken modulo {}";
inline constexpr std::string_view kNamedWrapped = "{} {} ({}: {})";
inline constexpr std::string_view kWrappedWarning = "a {} of {} is {}: {}";
inline constexpr std::string_view kPortTaken = "printer port {}";
inline constexpr std::string_view kSlotTaken = "slot {}";
inline constexpr std::string_view kStartTaken = "the job starts at cell {}";
inline constexpr std::string_view kFormatTaken = "format {}, {}";
inline constexpr std::string_view kTimeWrappedWarning = "a time of {} ms is taken modulo 256: each cell gets {} ms{}";
inline constexpr std::string_view kNoPulseAtAll = ", no programming pulse at all";

// Arguments after the last one the job reads, as typed: which, then what
// the job took instead.
inline constexpr std::string_view kUnreadArgument = "argument {} ({}) is not read: {}";
inline constexpr std::string_view kUnreadTwoArguments = "arguments {} and {} ({}) are not read: {}";
inline constexpr std::string_view kUnreadArguments = "arguments {} to {} ({}) are not read: {}";
inline constexpr std::string_view kHexBurnTakes = "a burn of a hex file takes a time alone, here {} ms";
inline constexpr std::string_view kImageBurnTakes = "a burn of an image takes a start and a time, here cell {} and {} ms";
inline constexpr std::string_view kHexVerifyTakes = "a verify of a hex file takes nothing after the file: its records name the cells";
inline constexpr std::string_view kImageVerifyTakes = "a verify of an image takes a start alone, here cell {}";
inline constexpr std::string_view kReadTakes = "a read takes a start, a length and a format, here cell {}, {} cells, format {} ({})";
inline constexpr std::string_view kBlankCheckTakes = "a blank check takes a start and a length, here cell {} and {} cells";

// A read without a format into a file named as records commonly are
// (fw.s19): the name, the format's number and what it writes.
inline constexpr std::string_view kImageUnderRecordName =
    "{} is written as a binary image, for no format was given and its name does not end in .HEX; "
    "format {} writes {}, as such a name commonly holds";

// Before the overwrite question, and its answer other than j.
inline constexpr std::string_view kLinkOverwrite = "{} is a symbolic link: overwriting it overwrites {}";
inline constexpr std::string_view kHardLinkOverwrite =
    "{} is a hard link, one of {}: overwriting it overwrites the file under all {} names";
inline constexpr std::string_view kOverwriteDeclined =
    "{} is kept: the overwrite was not answered with j; nothing was done";
