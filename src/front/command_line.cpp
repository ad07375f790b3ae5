#include "front/command_line.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "jobs/job_settings.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/file_size.h"
#include "platform/files/files.h"
#include "platform/files/job_file.h"
#include "platform/number.h"
#include "platform/pc/pc_facts.h"
#include "platform/pc/port_io.h"
#include "platform/run/arguments.h"
#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/stderr_note.h"
#include "records/hex_text.h"
#include "records/record_file_names.h"
#include "texts/exit_codes.h"
#include "texts/notes.h"
#include "texts/refusals.h"
#include "texts/screen_texts.h"
#include "texts/worded.h"

namespace {

// A read's file that the operator let be overwritten is still as it was.
std::string NothingDone() {
  if (Settings.Command == 'L' && JobFileFound().exists)
    return Worded(kNothingDoneFileKept, {Settings.FileName});
  return std::string(kNothingDone);
}

// The screen's German line; for a script's log one line on stderr says what
// was refused.
[[noreturn]] void Refuse(const Refusal& refusal, std::initializer_list<std::string> values) {
  WriteLine(refusal.screen);
  HoldNote(Worded(kRefusedNote, {Worded(refusal.note, values), NothingDone()}));
  Halt(kExitRefused);
}

// An argument as typed, in quotes; a long one cut short, with its length.
std::string Quoted(const std::string& word) {
  constexpr size_t kShown = 40;
  if (word.size() <= kShown) return "\"" + word + "\"";
  return Worded(kLongArgument, {word.substr(0, kShown), std::to_string(word.size())});
}

// The digits of a number written as hex is in C (0x6000) or in assembler
// (6000h); empty for any other text.
std::string_view HexDigitsWrittenElsewhere(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  std::string_view digits;
  if (text.size() > 2 && text[0] == '0' && UpCase(text[1]) == 'X') digits = text.substr(2);
  if (text.size() > 1 && UpCase(text.back()) == 'H') digits = text.substr(0, text.size() - 1);
  return !digits.empty() && IsHexText(digits) ? digits : std::string_view();
}

// Converts argument n, or refuses with its field's German line: the named
// argument is no number, and how hex is written where it looks like hex.
int32_t NumberArgument(int n, const std::string& name, const Refusal& field) {
  NumberResult number = NumberFromText(Argument(n));
  if (number.errorPosition == 0) return number.value;
  std::string_view hex = HexDigitsWrittenElsewhere(Argument(n));
  if (hex.empty()) Refuse({field.screen, kNoNumberNote}, {name, Quoted(Argument(n))});
  Refuse({field.screen, kNoNumberHexNote}, {name, Quoted(Argument(n)), std::string(hex)});
}

// A number kept in a field of modulus values: its low bits.
struct FieldValue {
  int32_t given;
  uint32_t taken;
  uint32_t modulus;
  bool Wrapped() const { return static_cast<int64_t>(given) != taken; }
};

FieldValue InField(int32_t given, uint32_t modulus) {
  return {given, static_cast<uint32_t>(given) % modulus, modulus};
}

std::string Modulo(const FieldValue& value) {
  return Worded(kTakenModulo, {std::to_string(value.modulus)});
}

// "port 4", or "port 65540 (taken modulo 65536: 4)" for a refused value.
std::string Named(const std::string& name, const FieldValue& value) {
  std::string given = std::to_string(value.given);
  if (!value.Wrapped()) return name + " " + given;
  return Worded(kNamedWrapped, {name, given, Modulo(value), std::to_string(value.taken)});
}

// The operator is told, before anything is done, what a field made of a
// number it cannot hold; the run goes on with that.
void WarnOfWrapped(const std::string& name, const FieldValue& value, const std::string& used) {
  if (value.Wrapped())
    WriteNote(Worded(kWrappedWarning, {name, std::to_string(value.given), Modulo(value), used}));
}

void TakePort() {
  FieldValue port = InField(NumberArgument(1, "port", kPortRefusal), 65536);
  Settings.PortBase = static_cast<uint16_t>(port.taken);
  if (Settings.PortBase == 0 || Settings.PortBase > 3) Refuse(kPortRefusal, {Named("port", port)});
  WarnOfWrapped("port", port, Worded(kPortTaken, {std::to_string(port.taken)}));
  Settings.PortBase = PrinterPortTable()[port.taken - 1];
  // A port the machine lacks would send the bus to I/O address 0.
  if (Settings.PortBase == 0) {
    std::string reason = PrinterPortMissingReason(static_cast<int>(port.taken));
    Refuse(kPortMissingRefusal, {std::to_string(port.taken), reason.empty() ? "" : ": " + reason});
  }
}

void TakeSlot() {
  FieldValue slot = InField(NumberArgument(2, "slot", kSlotRefusal), 256);
  Settings.Slot = static_cast<uint8_t>(slot.taken);
  if (Settings.Slot > kHighestSlot) Refuse(kSlotRefusal, {Named("slot", slot), std::to_string(kHighestSlot)});
  WarnOfWrapped("slot", slot, Worded(kSlotTaken, {std::to_string(slot.taken)}));
}

void TakeCommand() {
  const std::string& word = Argument(3);
  Settings.Command = UpCase(word.empty() ? '\0' : word[0]);
  if (std::string_view("LBVP").find(Settings.Command) == std::string_view::npos)
    Refuse(kCommandRefusal, {Quoted(word)});
}

// A burn and a verify read the file that exists, the same way.
bool TakesImage() { return Settings.Command == 'B' || Settings.Command == 'V'; }

// A link is overwritten where it leads, and a file of several hard links
// under all its names: the operator is told, on a line of its own before
// the question, once the screen so far is out.
void AskBeforeOverwriting() {
  const FoundFile& found = JobFileFound();
  const std::string& target = found.linkLeadsTo;
  if (!target.empty())
    WriteNote(Worded(kLinkOverwrite, {Settings.FileName, target}));
  if (found.regular && found.links > 1) {
    std::string links = std::to_string(found.links);
    WriteNote(Worded(kHardLinkOverwrite, {target.empty() ? Settings.FileName : target, links, links}));
  }
  WriteText(kOverwriteQuestion);
  std::string answer = ReadLine();
  if (answer == "j" || answer == "J") return;
  HoldNote(Worded(kOverwriteDeclined, {Settings.FileName}));
  Halt(kExitDone);
}

void TestExistence() {
  const FoundFile& found = FindJobFile(Settings.FileName);
  if (found.exists) {
    Settings.Length = FileLength(found);
    if (Settings.Command == 'L') AskBeforeOverwriting();
  } else if (TakesImage()) {
    std::string_view job = Settings.Command == 'B' ? kBurnOfFile : kVerifyOfFile;
    Refuse(kFileMissingRefusal, {Settings.FileName, std::string(job)});
  }
}

void TakeKindOfFile() { Settings.Format = EndsWithInAnyCase(Settings.FileName, ".hex") ? Intel : Binary; }

void TakeStart(int n) {
  FieldValue start = InField(NumberArgument(n, "start", kStartRefusal), 65536);
  Settings.StartAddress = static_cast<uint16_t>(start.taken);
  WarnOfWrapped("start", start, Worded(kStartTaken, {std::to_string(start.taken)}));
}

// The time is kept in a byte: one outside 0 to 255 is taken modulo 256. The
// operator is told before the job.
void WarnOfWrappedTime(int32_t given) {
  std::string_view none = Settings.BurnTime == 0 ? kNoPulseAtAll : "";
  WriteNote(Worded(kTimeWrappedWarning, {std::to_string(given), std::to_string(Settings.BurnTime), std::string(none)}));
}

void TakeBurnTime(int n) {
  int32_t given = NumberArgument(n, "time", kTimeRefusal);
  Settings.BurnTime = static_cast<uint8_t>(given);
  if (given != Settings.BurnTime) WarnOfWrappedTime(given);
}

// A read's or a blank check's first cell and number of cells, from argument
// first on.
void TakeRange(int first) {
  // With the chip's type named, the range may be left out: the whole chip,
  // or from Start to its last cell (a Start past it one cell, refused).
  if (Settings.Chip && ArgumentCount() < first + 1) {
    if (ArgumentCount() == first) TakeStart(first);
    Settings.Length = std::max(static_cast<int32_t>(Settings.Chip->size) - Settings.StartAddress, 1);
    return;
  }
  if (ArgumentCount() < first + 1) {
    std::string_view job = Settings.Command == 'L' ? kReadJob : kBlankCheckJob;
    Refuse(kTooFewRefusal, {std::string(job), std::to_string(first), std::to_string(first + 1),
                            std::to_string(ArgumentCount())});
  }
  TakeStart(first);
  Settings.Length = NumberArgument(first + 1, "length", kLengthRefusal);
}

void TakeFormat() {
  FieldValue format = InField(NumberArgument(7, "format", kFormatRefusal), 256);
  Settings.Format = static_cast<uint8_t>(format.taken);
  if (Settings.Format > Tektronix) Refuse(kFormatRefusal, {Named("format", format)});
  WarnOfWrapped("format", format, Worded(kFormatTaken, {std::to_string(format.taken), kFileKinds[Settings.Format]}));
}

// A name such as fw.s19 without a format: the image is written, and the
// operator told which format writes what the name promises.
void NoteImageUnderRecordName() {
  RecordFormat named = FormatCommonlyNamed(Settings.FileName);
  if (Settings.Format != Binary || named == Binary) return;
  WriteNote(Worded(kImageUnderRecordName, {Settings.FileName, std::to_string(named), kFileKinds[named]}));
}

void TakeReadArguments() {
  TakeRange(5);
  if (ArgumentCount() >= 7)
    TakeFormat();
  else
    NoteImageUnderRecordName();
}

void TakeCommandArguments() {
  if (Settings.Command == 'L') {
    TakeReadArguments();
  } else if (Settings.Command == 'V') {
    // Nothing is burnt: a verify takes no time.
    if (Settings.Format == Binary && ArgumentCount() >= 5) TakeStart(5);
  } else if (Settings.Format == Binary) {
    if (ArgumentCount() >= 5) TakeStart(5);
    if (ArgumentCount() >= 6) TakeBurnTime(6);
  } else if (ArgumentCount() >= 5) {
    TakeBurnTime(5);
  }
}

// A pipe, FIFO or device has no size that the 64 KB check could see: the
// image is read whole first, one byte more than fits being enough for the
// check to refuse it, also from a stream without end.
void TakeStreamedImage() {
  if (!TakesImage() || Settings.Format != Binary) return;
  Settings.StreamedImage = ReadUnsizedFile(Settings.FileName, JobFileFound(),
                                            size_t{kMoreThanFits});
  if (Settings.StreamedImage) Settings.Length = static_cast<int32_t>(Settings.StreamedImage->size());
}

// A hex file's size in bytes is no cell count: its records name their cells.
void CheckFitsEprom() {
  if (TakesImage() && Settings.Format != Binary) return;
  // An image is counted up to one byte more than fits, so that no start added
  // to a huge one wraps it into the EPROM; it is named by its true size.
  int32_t length = TakesImage() ? std::min(Settings.Length, kMoreThanFits) : Settings.Length;
  if (LastCell(Settings.StartAddress, length) <= kLastCell) return;
  int64_t count = TakesImage() && JobFileFound().regular ? JobFileFound().size : Settings.Length;
  int64_t last = TakesImage() ? Settings.StartAddress + count - 1 : LastCell(Settings.StartAddress, length);
  std::string cells = Worded(TakesImage() ? kImageBytes : kRangeCells, {std::to_string(count)});
  Refuse(kTooLargeRefusal, {cells, std::to_string(Settings.StartAddress), std::to_string(last),
                            std::to_string(kLastCell)});
}

// With the chip's type named, a range or an image past its last cell is
// refused as well: the card would wrap it onto the low cells.
void CheckFitsChip() {
  if (!Settings.Chip || (TakesImage() && Settings.Format != Binary)) return;
  int32_t last = LastCell(Settings.StartAddress, Settings.Length);
  int32_t chipLast = static_cast<int32_t>(Settings.Chip->size) - 1;
  if (last <= chipLast) return;
  std::string cells = Worded(TakesImage() ? kImageBytes : kRangeCells, {std::to_string(Settings.Length)});
  Refuse(kTooLargeForChipRefusal, {cells, std::to_string(Settings.StartAddress), std::to_string(last),
                                   std::to_string(chipLast), std::string(Settings.Chip->name)});
}

// The last argument the job reads, and what it took, in words.
struct ArgumentsRead {
  int last;
  std::string taken;
};

ArgumentsRead JobArguments() {
  std::string start = std::to_string(Settings.StartAddress);
  std::string time = std::to_string(Settings.BurnTime);
  bool image = Settings.Format == Binary;
  switch (Settings.Command) {
    case 'P': return {5, Worded(kBlankCheckTakes, {start, std::to_string(Settings.Length)})};
    case 'L':
      return {7, Worded(kReadTakes, {start, std::to_string(Settings.Length), std::to_string(Settings.Format),
                                     kFileKinds[Settings.Format]})};
    case 'V': return image ? ArgumentsRead{5, Worded(kImageVerifyTakes, {start})}
                           : ArgumentsRead{4, std::string(kHexVerifyTakes)};
  }
  return image ? ArgumentsRead{6, Worded(kImageBurnTakes, {start, time})}
               : ArgumentsRead{5, Worded(kHexBurnTakes, {time})};
}

// Arguments past those the job reads are named once, with what was taken.
void NoteUnreadArguments() {
  ArgumentsRead read = JobArguments();
  int first = read.last + 1;
  int last = ArgumentCount();
  if (last < first) return;
  std::string typed;
  for (int n = first; n <= last; ++n) typed += (n > first ? ", " : "") + Quoted(Argument(n));
  if (first == last) return WriteNote(Worded(kUnreadArgument, {std::to_string(first), typed, read.taken}));
  std::string_view pattern = last == first + 1 ? kUnreadTwoArguments : kUnreadArguments;
  WriteNote(Worded(pattern, {std::to_string(first), std::to_string(last), typed, read.taken}));
}

// A verify or blank check of no cell would say "complete" of nothing: a
// script would take an unchecked chip for a good one. A read's and a burn's
// empty range stay allowed, as ever.
void CheckChecksSomething() {
  if (Settings.Command == 'V' && Settings.Format == Binary && Settings.Length == 0)
    Refuse(kEmptyImageRefusal, {Settings.FileName});
  if (Settings.Command != 'P' || LastCell(Settings.StartAddress, Settings.Length) >= Settings.StartAddress)
    return;
  std::string why = Settings.Length <= 0 ? Worded(kLengthOfNoCell, {std::to_string(Settings.Length)})
                                         : Worded(kRangeWraps, {std::to_string(Settings.Length),
                                                                std::to_string(Settings.StartAddress)});
  Refuse(kNoCellRefusal, {why});
}

}  // namespace

void RefuseCommandLine(const Refusal& refusal, std::initializer_list<std::string> values) {
  Refuse(refusal, values);
}

void ParseCommandLine() {
  Settings.StartAddress = 0;
  Settings.Length = 0;
  Settings.BurnTime = Settings.Intelligent ? 1 : 50;
  Settings.StreamedImage.reset();
  TakePort();
  TakeSlot();
  TakeCommand();
  if (Settings.Command == 'P') {
    // A blank check has no file: its range comes fourth and fifth.
    TakeRange(4);
  } else {
    Settings.FileName = Argument(4);
    TestExistence();
    TakeKindOfFile();
    TakeCommandArguments();
    TakeStreamedImage();
  }
  CheckFitsEprom();
  CheckFitsChip();
  CheckChecksSomething();
  NoteUnreadArguments();
  // Once the command line holds: a read into a directory that could not be
  // opened ends before the dialogue, as its creation would after it.
  if (Settings.Command == 'L') RequireRoomForNewFile(Settings.FileName, JobFileFound());
}
