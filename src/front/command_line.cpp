#include "front/command_line.h"

#include <string>
#include <string_view>

#include "jobs/job_settings.h"
#include "platform/run/arguments.h"
#include "platform/terminal/console.h"
#include "platform/files/file_size.h"
#include "platform/files/files.h"
#include "platform/terminal/keyboard.h"
#include "platform/number.h"
#include "platform/pc/pc_facts.h"
#include "platform/pc/port_io.h"
#include "platform/run/program_end.h"
#include "platform/terminal/stderr_note.h"

namespace {

// A refused run must not look like a success to a script.
constexpr int kRefused = 1;

[[noreturn]] void Refuse(std::string_view message) {
  WriteLine(message);
  Halt(kRefused);
}

// Converts argument n, or refuses with the message.
int32_t NumberArgument(int n, std::string_view refusal) {
  NumberResult number = NumberFromText(Argument(n));
  if (number.errorPosition != 0) Refuse(refusal);
  return number.value;
}

void TakePort() {
  Settings.PortBase = static_cast<uint16_t>(NumberArgument(1, "Ungültiger Druckerport."));
  if (Settings.PortBase == 0 || Settings.PortBase > 3) Refuse("Ungültiger Druckerport.");
  int port = Settings.PortBase;
  Settings.PortBase = PrinterPortTable()[port - 1];
  // A port the machine lacks would send the bus to I/O address 0.
  if (Settings.PortBase == 0) {
    std::string reason = PrinterPortMissingReason(port);
    if (!reason.empty()) HoldNote("no printer port " + std::to_string(port) + ": " + reason);
    Refuse("Druckerport nicht vorhanden.");
  }
}

void TakeSlot() {
  Settings.Slot = static_cast<uint8_t>(NumberArgument(2, "Ungültiger Slot."));
  if (Settings.Slot > kHighestSlot) Refuse("Ungültiger Slot.");
}

void TakeCommand() {
  const std::string& word = Argument(3);
  Settings.Command = UpCase(word.empty() ? '\0' : word[0]);
  if (std::string_view("LBVP").find(Settings.Command) == std::string_view::npos)
    Refuse("Ungültiger Befehl.");
}

// A burn and a verify read the file that exists, the same way.
bool TakesImage() { return Settings.Command == 'B' || Settings.Command == 'V'; }

// A link is overwritten where it leads, and a file of several hard links
// under all its names: the operator is told, on a line of its own before
// the question, once the screen so far is out.
void AskBeforeOverwriting() {
  const FoundFile& found = Settings.FileFound;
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
  if (answer != "j" && answer != "J") Halt(0);
}

void TestExistence() {
  Settings.FileFound = FindFile(Settings.FileName);
  if (Settings.FileFound.exists) {
    Settings.Length = FileLength(Settings.FileFound);
    if (Settings.Command == 'L') AskBeforeOverwriting();
  } else if (TakesImage()) {
    Refuse("Datei existiert nicht.");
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
  Settings.StartAddress = static_cast<uint16_t>(NumberArgument(n, "Ungültige Startadresse."));
}

// The time is kept in a byte: one outside 0 to 255 is taken modulo 256. The
// operator is told before the job.
void WarnOfWrappedTime(int32_t given) {
  std::string used = std::to_string(Settings.BurnTime) + " ms";
  if (Settings.BurnTime == 0) used += ", no programming pulse at all";
  WriteNote("a time of " + std::to_string(given) + " ms is taken modulo 256: each cell gets " + used);
}

void TakeBurnTime(int n) {
  int32_t given = NumberArgument(n, "Ungültige Brennzeit.");
  Settings.BurnTime = static_cast<uint8_t>(given);
  if (given != Settings.BurnTime) WarnOfWrappedTime(given);
}

void TakeRange(int first) {
  if (ArgumentCount() < first + 1) Refuse("Zu wenig Parameter.");
  TakeStart(first);
  Settings.Length = NumberArgument(first + 1, "Ungültige Laenge.");
}

void TakeReadArguments() {
  TakeRange(5);
  if (ArgumentCount() >= 7) {
    Settings.Format = static_cast<uint8_t>(NumberArgument(7, "Ungültiges Zielformat"));
    if (Settings.Format > Tektronix) Refuse("Ungültiges Zielformat");
  }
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
  Settings.StreamedImage = ReadUnsizedFile(Settings.FileName, Settings.FileFound,
                                            size_t{kLastCell} + 2);
  if (Settings.StreamedImage) Settings.Length = static_cast<int32_t>(Settings.StreamedImage->size());
}

// A hex file's size in bytes is no cell count: its records name their cells.
void CheckFitsEprom() {
  if (TakesImage() && Settings.Format != Binary) return;
  if (LastCell(Settings.StartAddress, Settings.Length) > kLastCell)
    Refuse("Das paßt nicht einmal in ein 64KB Eprom!");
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
