#include "front/command_line.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "jobs/job_settings.h"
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

namespace {

// A refused run must not look like a success to a script.
constexpr int kRefused = 1;

// A read's file that the operator let be overwritten is still as it was.
std::string NothingDone() {
  if (Settings.Command == 'L' && JobFileFound().exists)
    return "nothing was done, " + Settings.FileName + " is kept as it was";
  return "nothing was done";
}

// The screen's German line; for a script's log one line on stderr says what
// was refused.
[[noreturn]] void Refuse(std::string_view message, const std::string& what) {
  WriteLine(message);
  HoldNote("refused: " + what + "; " + NothingDone());
  Halt(kRefused);
}

// An argument as typed, in quotes; a long one cut short, with its length.
std::string Quoted(const std::string& word) {
  constexpr size_t kShown = 40;
  if (word.size() <= kShown) return "\"" + word + "\"";
  return "\"" + word.substr(0, kShown) + "...\" (" + std::to_string(word.size()) + " characters)";
}

// Converts argument n, or refuses with the message: the named argument is no
// number.
int32_t NumberArgument(int n, const std::string& name, std::string_view refusal) {
  NumberResult number = NumberFromText(Argument(n));
  if (number.errorPosition != 0) Refuse(refusal, name + " " + Quoted(Argument(n)) + " is no number");
  return number.value;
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
  return "taken modulo " + std::to_string(value.modulus);
}

// "port 4", or "port 65540 (taken modulo 65536: 4)" for a refused value.
std::string Named(const std::string& name, const FieldValue& value) {
  std::string named = name + " " + std::to_string(value.given);
  if (value.Wrapped()) named += " (" + Modulo(value) + ": " + std::to_string(value.taken) + ")";
  return named;
}

// The operator is told, before anything is done, what a field made of a
// number it cannot hold; the run goes on with that.
void WarnOfWrapped(const std::string& name, const FieldValue& value, const std::string& used) {
  if (value.Wrapped())
    WriteNote("a " + name + " of " + std::to_string(value.given) + " is " + Modulo(value) + ": " + used);
}

void TakePort() {
  FieldValue port = InField(NumberArgument(1, "port", "Ungültiger Druckerport."), 65536);
  Settings.PortBase = static_cast<uint16_t>(port.taken);
  if (Settings.PortBase == 0 || Settings.PortBase > 3)
    Refuse("Ungültiger Druckerport.", Named("port", port) + " is none of the printer ports 1, 2 and 3");
  WarnOfWrapped("port", port, "printer port " + std::to_string(port.taken));
  Settings.PortBase = PrinterPortTable()[port.taken - 1];
  // A port the machine lacks would send the bus to I/O address 0.
  if (Settings.PortBase == 0) {
    std::string reason = PrinterPortMissingReason(static_cast<int>(port.taken));
    Refuse("Druckerport nicht vorhanden.",
           "no printer port " + std::to_string(port.taken) + (reason.empty() ? "" : ": " + reason));
  }
}

void TakeSlot() {
  FieldValue slot = InField(NumberArgument(2, "slot", "Ungültiger Slot."), 256);
  Settings.Slot = static_cast<uint8_t>(slot.taken);
  if (Settings.Slot > kHighestSlot)
    Refuse("Ungültiger Slot.",
           Named("slot", slot) + " is none of the slots 0 to " + std::to_string(kHighestSlot));
  WarnOfWrapped("slot", slot, "slot " + std::to_string(slot.taken));
}

void TakeCommand() {
  const std::string& word = Argument(3);
  Settings.Command = UpCase(word.empty() ? '\0' : word[0]);
  if (std::string_view("LBVP").find(Settings.Command) == std::string_view::npos)
    Refuse("Ungültiger Befehl.", "command " + Quoted(word) +
                                     " begins with none of L (read), B (burn), V (verify) and P (blank check)");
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
    WriteNote(Settings.FileName + " is a symbolic link: overwriting it overwrites " + target);
  if (found.regular && found.links > 1) {
    std::string links = std::to_string(found.links);
    WriteNote((target.empty() ? Settings.FileName : target) + " is a hard link, one of " + links +
              ": overwriting it overwrites the file under all " + links + " names");
  }
  WriteText("Datei existiert schon. Überschreiben? (j/n) ");
  std::string answer = ReadLine();
  if (answer == "j" || answer == "J") return;
  HoldNote(Settings.FileName + " is kept: the overwrite was not answered with j; nothing was done");
  Halt(0);
}

void TestExistence() {
  const FoundFile& found = FindJobFile(Settings.FileName);
  if (found.exists) {
    Settings.Length = FileLength(found);
    if (Settings.Command == 'L') AskBeforeOverwriting();
  } else if (TakesImage()) {
    std::string job = Settings.Command == 'B' ? "burn" : "verify the chip against";
    Refuse("Datei existiert nicht.", "there is no file " + Settings.FileName + " to " + job);
  }
}

void TakeKindOfFile() {
  const std::string& name = Settings.FileName;
  std::string ending;
  if (name.size() > 4)
    for (char c : name.substr(name.size() - 4)) ending.push_back(UpCase(c));
  Settings.Format = ending == ".HEX" ? Intel : Binary;
}

void TakeStart(int n) {
  FieldValue start = InField(NumberArgument(n, "start", "Ungültige Startadresse."), 65536);
  Settings.StartAddress = static_cast<uint16_t>(start.taken);
  WarnOfWrapped("start", start, "the job starts at cell " + std::to_string(start.taken));
}

// The time is kept in a byte: one outside 0 to 255 is taken modulo 256. The
// operator is told before the job.
void WarnOfWrappedTime(int32_t given) {
  std::string used = std::to_string(Settings.BurnTime) + " ms";
  if (Settings.BurnTime == 0) used += ", no programming pulse at all";
  WriteNote("a time of " + std::to_string(given) + " ms is taken modulo 256: each cell gets " + used);
}

void TakeBurnTime(int n) {
  int32_t given = NumberArgument(n, "time", "Ungültige Brennzeit.");
  Settings.BurnTime = static_cast<uint8_t>(given);
  if (given != Settings.BurnTime) WarnOfWrappedTime(given);
}

// A read's or a blank check's first cell and number of cells, from argument
// first on.
void TakeRange(int first) {
  if (ArgumentCount() < first + 1) {
    std::string job = Settings.Command == 'L' ? "a read" : "a blank check";
    Refuse("Zu wenig Parameter.", job + " needs a start and a length (arguments " + std::to_string(first) +
                                      " and " + std::to_string(first + 1) + "), and only " +
                                      std::to_string(ArgumentCount()) + " arguments were given");
  }
  TakeStart(first);
  Settings.Length = NumberArgument(first + 1, "length", "Ungültige Laenge.");
}

void TakeFormat() {
  FieldValue format = InField(NumberArgument(7, "format", "Ungültiges Zielformat"), 256);
  Settings.Format = static_cast<uint8_t>(format.taken);
  if (Settings.Format > Tektronix)
    Refuse("Ungültiges Zielformat", Named("format", format) + " is none of the formats 0 to 5");
  WarnOfWrapped("format", format,
                "format " + std::to_string(format.taken) + ", " + kFileKinds[Settings.Format]);
}

void TakeReadArguments() {
  TakeRange(5);
  if (ArgumentCount() >= 7) TakeFormat();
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
  std::string cells = TakesImage() ? "the image's " + std::to_string(count) + " bytes"
                                   : std::to_string(count) + " cells";
  Refuse("Das paßt nicht einmal in ein 64KB Eprom!",
         cells + " from cell " + std::to_string(Settings.StartAddress) + " reach cell " +
             std::to_string(last) + ", past " + std::to_string(kLastCell) + ", the last of a 64 KB EPROM");
}

}  // namespace

void ParseCommandLine() {
  Settings.StartAddress = 0;
  Settings.Length = 0;
  Settings.BurnTime = 50;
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
}
