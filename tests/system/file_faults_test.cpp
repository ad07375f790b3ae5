// Whole runs of kelvaro-sim against faulty files and input: what the operator
// sees, the exit code, and that no byte read and no cell burnt is lost.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>

#include "injected_fault.h"
#include "records/hex_text.h"
#include "records/record_format.h"
#include "records/record_writer.h"
#include "platform/terminal/visible_text.h"
#include "run_in_pty.h"
#include "sim_fixture.h"
#include "sim_run.h"
#include "verdict_lines.h"

namespace {

// An Intel data record of any count, longer than the writer makes them.
std::string LongIntelRecord(uint16_t address, const std::vector<uint8_t>& data) {
  uint8_t sum = static_cast<uint8_t>(data.size() + (address >> 8) + (address & 0xFF));
  std::string text = ":" + HexByte(static_cast<uint8_t>(data.size())) + HexWord(address) + "00";
  for (uint8_t byte : data) {
    text += HexByte(byte);
    sum = static_cast<uint8_t>(sum + byte);
  }
  return text + HexByte(static_cast<uint8_t>(0x100 - sum));
}

// The rows as one text, each row but the last filled to the screen's width: a
// row that wrapped reads on unbroken.
std::string ScreenText(const std::vector<std::string>& rows) {
  std::string text;
  for (size_t r = 0; r < rows.size(); ++r) {
    text += rows[r];
    if (r + 1 == rows.size()) break;
    size_t cells = std::count_if(rows[r].begin(), rows[r].end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    text.append(cells < 80 ? 80 - cells : 0, ' ');
  }
  return text;
}

// The command with its standard input read from the file.
std::vector<std::string> InputFrom(const std::string& file, std::vector<std::string> command) {
  command.insert(command.begin(), {"/bin/sh", "-c", "exec \"$@\" <\"$0\"", file});
  return command;
}

// The command with standard input and output on the files.
std::vector<std::string> Redirected(const std::string& in, const std::string& out,
                                    std::vector<std::string> command) {
  command.insert(
      command.begin(),
      {"/bin/sh", "-c", "in=$1 out=$2; shift 2; exec \"$@\" <\"$in\" >\"$out\"", "sh", in, out});
  return command;
}

class FileFaultTest : public SimRunTest {
 protected:
  // Every run that attached gives the interrupt line back.
  void ExpectHookGivenBack() {
    std::string lines = ReadWholeFile(trace);
    EXPECT_TRUE(lines.ends_with("end mask B8 vector0F default\n"))
        << lines.substr(lines.size() > 200 ? lines.size() - 200 : 0);
  }

  // The screen ends with the text; a runtime error puts its report on the row
  // below and its reason on stderr.
  void ExpectEndsWith(const ProgramRun& run, const std::string& row, int code) {
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, code) << run.output << run.errors;
    std::vector<std::string> rows = Seen(run).Rows();
    bool runtimeError = code != 0 && code != 1;
    ASSERT_GE(rows.size(), runtimeError ? 2u : 1u) << run.output;
    if (runtimeError) {
      EXPECT_TRUE(rows.back().starts_with(ReportStart(code))) << rows.back();
      rows.pop_back();
      EXPECT_NE(run.errors, "");
    } else {
      EXPECT_EQ(run.output.find("Runtime error"), std::string::npos) << run.output;
      // A refusal, or a declined overwrite, says so in one line.
      std::string beside = BesideTheVerdict(run.errors);
      bool saysSo = beside.starts_with("kelvaro: refused: ") ||
                    beside.ends_with(" is kept: the overwrite was not answered with j; nothing was done\n");
      EXPECT_TRUE(beside.empty() || (saysSo && Count(beside, "\n") == 1)) << beside;
    }
    EXPECT_TRUE(ScreenText(rows).ends_with(row)) << run.output;
  }
};

// Whole runs, each with its input from a pipe and once more from a file.

struct RunCase {
  std::string name;
  std::map<std::string, std::string> files;  // made in the test's folder first
  std::vector<std::string> arguments;
  std::vector<std::string> options;
  std::string input;  // then the input ends
  int code;
  std::string row;  // the screen's last text, above a runtime error's report
  std::map<std::string, std::string> after;  // files as they must be afterwards
  std::string burnt;                         // the chip's cells from 0; the rest erased
  std::function<void(const TempDir&)> prepare = nullptr;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class RunFaultTest : public FileFaultTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunFaultTest, EndsSoundlyAndLosesNothing) {
  const RunCase& c = GetParam();
  for (bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "input from a file" : "input from a pipe");
    for (const auto& [name, bytes] : c.after) std::remove(dir.File(name).c_str());
    std::remove(chip.c_str());
    for (const auto& [name, bytes] : c.files) WriteWholeFile(dir.File(name), bytes);
    if (c.prepare) c.prepare(dir);
    std::string inputFile = dir.File("input.txt");
    WriteWholeFile(inputFile, c.input);
    std::vector<std::string> command = Command(c.arguments, c.options);
    ProgramRun run =
        fromFile ? RunWithPipes(InputFrom(inputFile, command), "") : RunWithPipes(command, c.input);
    ExpectEndsWith(run, c.row, c.code);
    for (const auto& [name, bytes] : c.after)
      EXPECT_EQ(ReadWholeFile(dir.File(name)), bytes) << name;
    EXPECT_EQ(ReadWholeFile(chip), c.burnt + Erased(65536 - c.burnt.size()));
    ExpectHookGivenBack();
  }
}

const std::string kImage = Pattern(8);
const std::string kHuge(100000, 'n');
const std::string kZeros(99998, '0');

const std::string kPrompt = " Fehler. (A)bbrechen, (F)ortsetzen, (W)iederholen ?";

INSTANTIATE_TEST_SUITE_P(
    InputEnds, RunFaultTest,
    ::testing::Values(
        // The end of the input is an Enter: the job runs.
        RunCase{"AtTheEnterWait", {{"chip.bin", Pattern(65536)}},
                {"1", "0", "L", "@out.bin", "0", "16"}, {}, "", 0,
                "Lese Speicherzelle 15, fertig.", {{"out.bin", Pattern(16)}}, Pattern(65536)},
        // ... and no "j": the file stays as it was.
        RunCase{"AtTheOverwriteQuestion", {{"out.bin", "keep"}},
                {"1", "0", "L", "@out.bin", "0", "16"}, {}, "", 0,
                "Datei existiert schon. Überschreiben? (j/n)", {{"out.bin", "keep"}}, ""},
        RunCase{"AtTheBurnErrorPrompt", {{"image.bin", kImage}}, {"1", "0", "B", "@image.bin"},
                {"--weak", "3:2"}, "\n", 100, "Brenne Speicherzelle 3" + kPrompt, {},
                kImage.substr(0, 3)},
        RunCase{"AtThePromptAfterARetry", {{"image.bin", kImage}}, {"1", "0", "B", "@image.bin"},
                {"--weak", "3:3"}, "\nw", 100, "Brenne Speicherzelle 3" + kPrompt, {},
                kImage.substr(0, 3)},
        RunCase{"AtTheNoVoltagePrompt",
                {{"cells.HEX", Record(Intel, 0x10, {1, 2}) + Line(":00000001FF")}},
                {"1", "0", "B", "@cells.HEX"}, {"--no-vpp"}, "\n", 100,
                "Brenne Speicherzelle 16" + kPrompt, {}, ""}),
    [](const auto& info) { return info.param.name; });

// The read of the operator's answer fails: no answer and no end of the input,
// but a runtime error with the OS's number, at every prompt; nothing more is
// done, nothing overwritten and no cell burnt.
struct KeyPrompt {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> options;
  std::string input;  // sent at once; the answer follows at the prompt
  std::string prompt;
  std::string answer;
  std::string row;    // the screen's last text, above the report
  std::string burnt;  // the chip's cells from 0; the rest erased
};

// Which read call of the run takes the answer, counted as strace counts them:
// the first one on standard input that gets exactly its bytes.
int ReadOfTheAnswer(const std::string& log, const std::string& answer) {
  std::string quoted;
  for (char c : answer) quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
  std::vector<std::string> reads = LoggedCalls("read", log);
  for (size_t n = 0; n < reads.size(); ++n)
    if (reads[n].starts_with("read(0, \"" + quoted + "\",")) return static_cast<int>(n) + 1;
  ADD_FAILURE() << "no read took the answer";
  return 0;
}

TEST_F(FileFaultTest, AKeyReadThatFailsEndsTheRunAtEveryPrompt) {
  SKIP_WITHOUT_STRACE();
  const KeyPrompt prompts[] = {
      {"overwrite question", {"1", "0", "L", "@out.bin", "0", "16"}, {}, "", "(j/n) ", "j\n",
       "Datei existiert schon. Überschreiben? (j/n)", ""},
      {"Enter wait", {"1", "0", "B", "@image.bin"}, {}, "", "Enter.", "\n",
       "Wenn es losgehen kann, drücken Sie bitte Enter.", ""},
      {"burn error prompt", {"1", "0", "B", "@image.bin"}, {"--weak", "3:2"}, "\n",
       "(W)iederholen ?", "w", "Brenne Speicherzelle 3" + kPrompt, kImage.substr(0, 3)},
  };
  const std::string log = dir.File("reads.log");
  for (const KeyPrompt& p : prompts) {
    SCOPED_TRACE(p.name);
    auto fresh = [&] {
      WriteWholeFile(dir.File("out.bin"), "keep");
      WriteWholeFile(dir.File("image.bin"), kImage);
      std::remove(chip.c_str());
    };
    fresh();
    std::vector<std::string> command = Command(p.arguments, p.options);
    const std::vector<OperatorStep> answer = {{p.prompt, p.answer}};
    RunWithPipes(Logging("read", log, command), p.input, answer);
    int when = ReadOfTheAnswer(log, p.answer);
    for (int error : {EIO, EISDIR}) {
      SCOPED_TRACE(std::strerror(error));
      fresh();
      ProgramRun run = RunWithPipes(WithFault({"read", error, when}, command), p.input, answer);
      ExpectEndsWith(run, p.row, error);
      EXPECT_EQ(BesideTheVerdict(run.errors),
                std::string("kelvaro: keyboard input: ") + std::strerror(error) + "\n");
      EXPECT_EQ(ReadWholeFile(dir.File("out.bin")), "keep");
      EXPECT_EQ(ReadWholeFile(chip), p.burnt + Erased(65536 - p.burnt.size()));
      ExpectHookGivenBack();
    }
  }
}

// A terminal's read fails at the Enter wait (hung up, a job in the
// background): no job, the error's number, and the terminal's modes back.
TEST_F(FileFaultTest, AKeyReadThatFailsOnATerminalGivesItsModesBack) {
  SKIP_WITHOUT_STRACE();
  WriteWholeFile(dir.File("image.bin"), kImage);
  const std::string log = dir.File("reads.log");
  std::vector<std::string> burn = Command({"1", "0", "B", "@image.bin"});
  const std::vector<OperatorStep> enter = {{"Enter.", "\r"}};
  RunInPty(Logging("read", log, burn), enter);
  int when = ReadOfTheAnswer(log, "\n");  // the terminal turns CR into a line end
  std::remove(chip.c_str());
  TerminalRun run = RunInPty(WithFault({"read", EIO, when}, burn), enter);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, EIO) << run.output;
  EXPECT_EQ(ModeDifferences(run.before, run.after), "");
  EXPECT_NE(run.output.find(ReportStart(EIO)), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(std::string("kelvaro: keyboard input: ") + std::strerror(EIO)),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Brenne Speicherzelle"), std::string::npos) << run.output;
  EXPECT_EQ(ReadWholeFile(chip), Erased(65536));
}

void MakeFolder(const TempDir& d) { mkdir(d.File("folder.HEX").c_str(), 0755); }

INSTANTIATE_TEST_SUITE_P(
    Places, RunFaultTest,
    ::testing::Values(
        // /dev/full exists, so the question comes first; the records, written
        // at the close, cannot be.
        RunCase{"DiskFull", {}, {"1", "0", "L", "/dev/full", "0", "40", "1"}, {}, "j\n\n",
                ENOSPC, "Lese Speicherzelle 39", {}, ""},
        // /sys refuses new files even to root
        RunCase{"ReadOnlyPlace", {}, {"1", "0", "L", "/sys/kelvaro-faults.HEX", "0", "40"}, {},
                "\n", EACCES, "Lese Speicherzelle", {}, ""},
        RunCase{"DirectoryToWrite", {}, {"1", "0", "L", "@folder.HEX", "0", "40"}, {}, "\n",
                EISDIR, "Lese Speicherzelle", {}, "", MakeFolder},
        RunCase{"DirectoryToBurn", {}, {"1", "0", "B", "@folder.HEX"}, {}, "\n", 1,
                "Datei existiert nicht.", {}, "", MakeFolder},
        // A refusal after the "j" leaves the old file whole.
        RunCase{"RefusedAfterTheYes", {{"out.bin", "keep"}},
                {"1", "0", "L", "@out.bin", "0", "65537"}, {}, "j\n", 1,
                "Das paßt nicht einmal in ein 64KB Eprom!", {{"out.bin", "keep"}}, ""},
        // Reading this file fails (EIO) where the process has nothing
        // mapped: a file that cannot be read, also for root. A hex file is
        // read through before the dialogue: the run ends there.
        RunCase{"FileToBurnCannotBeRead", {}, {"1", "0", "B", "@mem.HEX"}, {}, "\n", EIO,
                "", {}, "",
                [](const TempDir& d) {
                  std::remove(d.File("mem.HEX").c_str());  // made afresh for each input
                  EXPECT_EQ(symlink("/proc/self/mem", d.File("mem.HEX").c_str()), 0);
                }}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    HugeArguments, RunFaultTest,
    ::testing::Values(
        // A name the kernel cannot take says nothing of a file: the
        // existence test ends the run before the box is touched.
        RunCase{"FileNameToWrite", {}, {"1", "0", "L", "@" + kHuge, "0", "16"}, {}, "\n",
                ENAMETOOLONG, "", {}, ""},
        RunCase{"FileNameToBurn", {}, {"1", "0", "B", "@" + kHuge + ".HEX"}, {}, "\n",
                ENAMETOOLONG, "", {}, ""},
        // Leading zeros have no limit: these are port 1, slot 0, start 16,
        // length 16 and format 0.
        RunCase{"NumbersWithZeros", {{"chip.bin", Pattern(65536)}},
                {kZeros + "01", kZeros + "00", "L", "@out.bin", "+" + kZeros + "16",
                 " " + kZeros + "16", kZeros},
                {}, "\n", 0, "Lese Speicherzelle 31, fertig.",
                {{"out.bin", Pattern(65536).substr(16, 16)}}, Pattern(65536)},
        RunCase{"BurnTimeTooLarge", {{"image.bin", kImage}},
                {"1", "0", "B", "@image.bin", "0", kHuge}, {}, "\n", 1, "Ungültige Brennzeit.",
                {{"image.bin", kImage}}, ""},
        RunCase{"LengthTooLarge", {}, {"1", "0", "L", "@out.bin", "0", "1" + kZeros}, {}, "\n", 1,
                "Ungültige Laenge.", {}, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(FileFaultTest, AFileToBurnThatMayNotBeReadEndsWithTheOsNumber) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  std::string image = dir.File("image.bin");
  WriteWholeFile(image, kImage);
  chmod(image.c_str(), 0);
  ExpectEndsWith(Run({"1", "0", "B", image}), "Brenne Speicherzelle", EACCES);
  EXPECT_EQ(ReadWholeFile(chip), Erased(65536));
  ExpectHookGivenBack();
}

// Hex files with long lines, NUL bytes and 1Ah: each line is judged by
// itself, at most its first 255 characters; 1Ah ends the file.

struct LineCase {
  std::string name;
  std::string file;
  int code;
  std::string row;                    // the job's row, or a fault's report
  std::string reported;               // the line shown below a checksum report
  std::map<uint16_t, uint8_t> cells;  // burnt; the rest stays erased
  std::string refusal = "";           // of a file with a fault, before the job: its line and fault
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class HexLineTest : public FileFaultTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(HexLineTest, BurnsWhatTheLinesHoldAndNothingElse) {
  const LineCase& c = GetParam();
  WriteWholeFile(dir.File("cells.HEX"), c.file);
  ProgramRun run = Run({"1", "0", "B", "@cells.HEX", "1"});
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, c.code) << run.output << run.errors;
  std::string refusal = "kelvaro: refused: " + dir.File("cells.HEX") + " " + c.refusal + "; nothing was done\n";
  EXPECT_EQ(BesideTheVerdict(run.errors, dir.File("cells.HEX")), c.refusal.empty() ? "" : refusal);
  ScreenModel screen = Seen(run);
  std::vector<std::string> rows = screen.Rows();
  // A file with a fault is refused before the job: no cell touched.
  int row = RowWith(screen, c.refusal.empty() ? "Brenne Speicherzelle" : c.row);
  ASSERT_NE(row, 0) << run.output;
  EXPECT_EQ(rows[row - 1], c.row);
  if (!c.refusal.empty()) {
    EXPECT_EQ(RowWith(screen, "Brenne"), 0) << run.output;
  }
  EXPECT_EQ(ScreenText(std::vector<std::string>(rows.begin() + row, rows.end())), c.reported);
  std::string expected = Erased(65536);
  for (auto [address, value] : c.cells) expected[address] = static_cast<char>(value);
  EXPECT_EQ(ReadWholeFile(chip), expected);
  ExpectHookGivenBack();
}

const std::string kEnd = Line(":00000001FF");
const std::string kCut = "it ends before the fields and checksum its count calls for";
const std::string kTooLong =
    "it is longer than the 255 characters read of a line, and its record does not end within them "
    "(srec_cat -Output_Block_Size=120 writes records that fit)";
const std::string kWrongSum = "its checksum is wrong";
const std::string kRecordAt20 = FormatRecord(Intel, 0x20, {0x11, 0x22});
const std::string kLongRecord = LongIntelRecord(0x300, std::vector<uint8_t>(200, 0x11));

INSTANTIATE_TEST_SUITE_P(
    Lines, HexLineTest,
    ::testing::Values(
        LineCase{"LongJunkLineIsSkipped",
                 Line(std::string(10000, 'x')) + Record(Intel, 0x100, {1, 2}) + kEnd, 0,
                 "Brenne Speicherzelle 257, fertig.", "", {{0x100, 1}, {0x101, 2}}},
        LineCase{"LongCommentBehindARecord",
                 Line(FormatRecord(Intel, 0x100, {1, 2}) + " " + std::string(10000, 'c')) +
                     Record(Intel, 0x102, {3}) + kEnd,
                 0, "Brenne Speicherzelle 258, fertig.", "", {{0x100, 1}, {0x101, 2}, {0x102, 3}}},
        // A count of 200 is a valid Intel record, but its line has 411
        // characters: the 255 that stay fail the checksum, nothing of it is
        // burnt and nothing after it is read.
        LineCase{"RecordLongerThanALine",
                 Record(Intel, 0x100, {0x55}) + Line(kLongRecord) + Record(Intel, 0x101, {0x66}) +
                     kEnd,
                 1, "CRC-Summe falsch in:", kLongRecord.substr(0, 255), {}, "line 2: " + kTooLong},
        // A line is recognised by its first characters: NUL before them
        // makes it a line of no known format.
        LineCase{"NulBeforeARecord",
                 Line('\0' + kRecordAt20) + Record(Intel, 0x30, {0x33}) + kEnd, 0,
                 "Brenne Speicherzelle 48, fertig.", "", {{0x30, 0x33}}},
        // Between the records it is a fault of the file.
        LineCase{"NulLinesBetweenRecords",
                 Line(kRecordAt20) + Line(std::string(300, '\0')) + Record(Intel, 0x30, {0x33}) +
                     kEnd,
                 1, "Unbekannte Zeile in:", Visible(std::string(255, '\0')), {},
                 "line 2: it is a record of none of the five formats, between the file's first "
                 "record and its end"},
        // The report shows the NUL, the terminal does not get it.
        LineCase{"NulInsideARecord",
                 Record(Intel, 0x30, {0x33}) +
                     Line(kRecordAt20.substr(0, 9) + '\0' + kRecordAt20.substr(10)) + kEnd,
                 1, "CRC-Summe falsch in:", kRecordAt20.substr(0, 9) + "^@" + kRecordAt20.substr(10),
                 {}, "line 2: " + kWrongSum},
        // A C1 control (CSI, 9Bh) and a byte of no UTF-8 show in hex.
        LineCase{"C1InsideARecord",
                 Record(Intel, 0x30, {0x33}) +
                     Line(kRecordAt20.substr(0, 9) + "\x9b" "2J\xff" + kRecordAt20.substr(10)) + kEnd,
                 1, "CRC-Summe falsch in:", kRecordAt20.substr(0, 9) + "<9B>2J<FF>" + kRecordAt20.substr(10),
                 {}, "line 2: " + kWrongSum},
        LineCase{"NulBehindTheChecksum", Line(kRecordAt20 + std::string(3, '\0')) + kEnd, 0,
                 "Brenne Speicherzelle 33, fertig.", "", {{0x20, 0x11}, {0x21, 0x22}}},
        LineCase{"CtrlZBeforeTheRecords", "\x1a" + Line(kRecordAt20) + kEnd, 1,
                 "Keine Daten in der Datei.", "", {},
                 "holds no record of the five formats (Intel, Elektor, Motorola, MOS Technology, "
                 "Tektronix)"},
        // The line ends at 1Ah, and so does the file.
        LineCase{"CtrlZInsideARecord",
                 Record(Intel, 0x30, {0x33}) + kRecordAt20.substr(0, 11) + "\x1a" +
                     Line(kRecordAt20.substr(11)) + Record(Intel, 0x40, {0x44}) + kEnd,
                 1, "CRC-Summe falsch in:", kRecordAt20.substr(0, 11), {}, "line 2: " + kCut},
        // A line cut before its data and checksum: its missing fields as
        // zeros would meet the checksum rule and clear the cells.
        LineCase{"CutIntelRecord", Record(Intel, 0x30, {0x33}) + Line(":1000F000") + kEnd, 1,
                 "CRC-Summe falsch in:", ":1000F000", {}, "line 2: " + kCut},
        LineCase{"CutMotorolaRecord",
                 Record(Motorola, 0x30, {0x33}) + Line("S113EC00") + Line("S9030000FC"), 1,
                 "CRC-Summe falsch in:", "S113EC00", {}, "line 2: " + kCut},
        // Elektor has no end record: 1Ah ends its file, what follows is never read.
        LineCase{"CtrlZBehindTheRecords",
                 Record(Elektor, 0x20, {0x11, 0x22}) + "\x1a" + Line(";0100500000FF") + "junk", 0,
                 "Brenne Speicherzelle 33, fertig.", "", {{0x20, 0x11}, {0x21, 0x22}}}),
    [](const auto& info) { return info.param.name; });

// Random bytes named .HEX: lines of no known format before the first record
// are skipped, the first line that looks like a record has a fault, or a
// line of no known format follows it, or 1Ah ends the file early: the file
// is refused before the job, its faulty line shown, not played.
TEST_F(FileFaultTest, AMegabyteOfRandomBytesEndsSoundly) {
  std::string noise = Pattern(1 << 20, 5);
  std::string withoutEndMark = noise;
  std::replace(withoutEndMark.begin(), withoutEndMark.end(), '\x1a', '\x1b');
  for (const std::string& bytes : {noise, withoutEndMark}) {
    WriteWholeFile(dir.File("noise.HEX"), bytes);
    std::remove(chip.c_str());
    ProgramRun run = Run({"1", "0", "B", "@noise.HEX", "1"});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(run.errors.starts_with("kelvaro: refused: " + dir.File("noise.HEX") + " "))
        << run.errors;
    EXPECT_TRUE(run.errors.ends_with("; nothing was done\n")) << run.errors;
    EXPECT_EQ(RowWith(Seen(run), "Brenne Speicherzelle"), 0) << run.output;
    // The line is shown, not played to the terminal: no control character
    // in it reaches the screen.
    size_t report = run.output.find(" in:\r\n");
    if (report != std::string::npos) {
      std::string shown = run.output.substr(report + 6);
      ASSERT_TRUE(shown.ends_with("\r\n"));
      shown.resize(shown.size() - 2);
      EXPECT_FALSE(shown.empty());
      EXPECT_EQ(
          std::count_if(shown.begin(), shown.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
          0)
          << shown;
    }
    ExpectHookGivenBack();
  }
}

// The image shrinks while the burn waits at the prompt of a weak cell. Each
// cell burnt holds the byte the file had there; the burn ends at the file's
// new end at the latest, by runtime error, and burns no byte that was never
// in the file.
TEST_F(FileFaultTest, AnImageThatShrinksDuringTheBurnEndsWhereItsBytesEnd) {
  tracing = false;
  std::string image = dir.File("image.bin");
  const std::string bytes = Pattern(20000, 9);
  WriteWholeFile(image, bytes);
  ProgramRun run = Run({"1", "0", "B", image, "0", "1"}, "\n",
                       {{"(W)iederholen ?", "w", 0, [&] { EXPECT_EQ(truncate(image.c_str(), 5000), 0); }}},
                       {"--weak", "100:2"});
  EXPECT_FALSE(run.timedOut);
  std::string cells = ReadWholeFile(chip);
  ASSERT_EQ(cells.size(), 65536u);
  size_t burnt =
      std::mismatch(cells.begin(), cells.begin() + 20000, bytes.begin()).first - cells.begin();
  EXPECT_EQ(cells.substr(burnt), Erased(65536 - burnt)) << "a cell burnt out of order at " << burnt;
  ScreenModel screen = Seen(run);
  int row = RowWith(screen, "Brenne Speicherzelle");
  if (burnt == 20000) {  // read whole before it shrank
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(screen.Row(row), "Brenne Speicherzelle 19999, fertig.");
  } else {
    EXPECT_GE(burnt, 5000u);
    EXPECT_EQ(run.exitCode, 100) << run.output << run.errors;
    EXPECT_EQ(screen.Row(row), "Brenne Speicherzelle " + std::to_string(burnt));
    EXPECT_TRUE(screen.Row(row + 1).starts_with(ReportStart(100))) << screen.Row(row + 1);
  }
}

// The same for a record file, cut in the middle of a line far behind the
// record burnt at that moment: records are burnt whole, the cut line is
// reported or skipped.
TEST_F(FileFaultTest, ARecordFileThatShrinksDuringTheBurnEndsAtAWholeLine) {
  tracing = false;
  std::string hex = dir.File("cells.HEX");
  const std::string cells = Pattern(65536, 11);
  std::vector<std::string> lines;
  std::string file;
  for (uint32_t address = 0; address < 65536; address += 16) {
    lines.push_back(
        FormatRecord(Intel, static_cast<uint16_t>(address),
                     std::vector<uint8_t>(cells.begin() + address, cells.begin() + address + 16)));
    file += Line(lines.back());
  }
  WriteWholeFile(hex, file);
  const size_t cutLine = 1600;  // 72 KB into the file: past what a reader holds ahead
  const off_t cut = static_cast<off_t>(Line(lines[0]).size() * cutLine + 12);
  ProgramRun run =
      Run({"1", "0", "B", hex, "1"}, "\n",
          {{"(W)iederholen ?", "w", 0, [&] { EXPECT_EQ(truncate(hex.c_str(), cut), 0); }}}, {"--weak", "20:2"});
  EXPECT_FALSE(run.timedOut);
  std::string chipCells = ReadWholeFile(chip);
  ASSERT_EQ(chipCells.size(), 65536u);
  size_t burnt =
      std::mismatch(chipCells.begin(), chipCells.end(), cells.begin()).first - chipCells.begin();
  EXPECT_EQ(burnt % 16, 0u) << "a record burnt in part";
  EXPECT_EQ(chipCells.substr(burnt), Erased(65536 - burnt));
  ScreenModel screen = Seen(run);
  int row = RowWith(screen, "Brenne Speicherzelle");
  ASSERT_LT(burnt, 65536u) << "records behind the cut were burnt";
  if (run.exitCode == 1) {  // the cut line is named, by its number, beside the verdict
    EXPECT_EQ(BesideTheVerdict(run.errors), "kelvaro: " + hex + " line " + std::to_string(burnt / 16 + 1) +
                                                ": it ends before the fields and checksum its count "
                                                "calls for\n");
    EXPECT_EQ(screen.Row(row),
              "Brenne Speicherzelle " + std::to_string(burnt - 1) + "CRC-Summe falsch in:");
    std::string shown = screen.Row(row + 1);
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(lines[burnt / 16].starts_with(shown)) << shown;
    EXPECT_LT(shown.size(), lines[0].size());
  } else {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(BesideTheVerdict(run.errors), "");
    EXPECT_EQ(screen.Row(row), "Brenne Speicherzelle " + std::to_string(burnt - 1) + ", fertig.");
  }
  EXPECT_GE(burnt, cutLine * 16);
}

// A disk that fills up during a read: the file keeps every cell it could
// take, and the run ends by runtime error where the buffered cells are
// written (here at the close), not killed by the size limit's signal.
TEST_F(FileFaultTest, AFileSizeLimitEndsTheReadWithEveryCellReadBeforeIt) {
  tracing = false;  // the limit would stop the trace first
  WriteWholeFile(chip, Pattern(65536));
  std::string out = dir.File("out.bin");
  std::vector<std::string> command = Command({"1", "0", "L", out, "0", "1000"});
  command.insert(command.begin(),
                 {"/bin/sh", "-c", "ulimit -f 1; exec \"$@\"", "sh"});  // 512 bytes
  ProgramRun run = RunWithPipes(command, "\n");
  EXPECT_EQ(run.exitCode, EFBIG) << run.output << run.errors;
  ScreenModel screen = Seen(run);
  int row = RowWith(screen, "Lese Speicherzelle");
  EXPECT_EQ(screen.Row(row), "Lese Speicherzelle 999");
  EXPECT_TRUE(screen.Row(row + 1).starts_with(ReportStart(EFBIG))) << screen.Row(row + 1);
  EXPECT_EQ(ReadWholeFile(out), Pattern(65536).substr(0, 512));
}

// Without a terminal on either side, as a script or a cron job runs it.
TEST_F(FileFaultTest, AWholeJobRunsWithoutATerminal) {
  std::string image = dir.File("image.bin");
  std::string screen = dir.File("screen.txt");
  WriteWholeFile(image, Pattern(300));
  ProgramRun burn =
      RunWithPipes(Redirected("/dev/null", screen, Command({"1", "0", "B", image, "$100"})), "");
  ASSERT_EQ(burn.exitCode, 0) << burn.errors;
  EXPECT_EQ(burn.errors, "kelvaro: burn complete: 300 cells burnt and verified\n");
  ScreenModel seen = Seen(ReadWholeFile(screen));
  EXPECT_EQ(seen.Rows().back(), "Brenne Speicherzelle 555, fertig.");
  EXPECT_EQ(ReadWholeFile(chip), Erased(0x100) + Pattern(300) + Erased(65536 - 0x100 - 300));

  std::string hex = dir.File("back.HEX");
  ProgramRun read = RunWithPipes(
      Redirected("/dev/null", screen, Command({"1", "0", "L", hex, "256", "20", "3"})), "");
  ASSERT_EQ(read.exitCode, 0) << read.errors;
  ScreenModel readSeen = Seen(ReadWholeFile(screen));
  EXPECT_EQ(readSeen.Rows().back(), "Lese Speicherzelle 275, fertig.");
  ExpectHookGivenBack();
  std::string cells = Pattern(300);
  EXPECT_EQ(
      ReadWholeFile(hex),
      Record(Motorola, 0x100, std::vector<uint8_t>(cells.begin(), cells.begin() + 16)) +
          Record(Motorola, 0x110, std::vector<uint8_t>(cells.begin() + 16, cells.begin() + 20)) +
          Line(EndRecord(Motorola)));
}

// The screen itself fails: the run ends before the job with the OS number,
// and no file is begun.
TEST_F(FileFaultTest, AFullScreenEndsTheRunBeforeTheJob) {
  std::string out = dir.File("out.bin");
  ProgramRun run = RunWithPipes(
      Redirected("/dev/null", "/dev/full", Command({"1", "0", "L", out, "0", "16"})), "");
  EXPECT_EQ(run.exitCode, ENOSPC);
  EXPECT_EQ(run.errors, std::string("kelvaro: console output: ") + std::strerror(ENOSPC) + "\n");
  EXPECT_NE(access(out.c_str(), F_OK), 0);
  ExpectHookGivenBack();
}

// The console fails with the job's last output (", fertig."): the job is done,
// the run is no success.
TEST_F(FileFaultTest, AConsoleFailingAtTheEndOfTheJobIsARuntimeError) {
  tracing = false;  // the size limit would stop the trace first
  WriteWholeFile(chip, Pattern(65536));
  std::string out = dir.File("out.bin");
  std::string screen = dir.File("screen.txt");
  auto read = [&](int length) {
    std::remove(out.c_str());
    return Redirected("/dev/null", screen, Command({"1", "0", "L", out, "0", std::to_string(length)}));
  };
  // The shortest read whose last output crosses 1024 bytes of screen.
  constexpr size_t kLimit = 1024;
  int length = 1;
  for (size_t size = 0; length < 1000; ++length) {
    RunWithPipes(read(length), "");
    size = ReadWholeFile(screen).size();
    if (size > kLimit && size - std::strlen(", fertig.\r\n") < kLimit) break;
  }
  ASSERT_LT(length, 1000) << "no read ends across the limit";
  struct Case {
    std::string name;
    std::function<std::vector<std::string>()> command;
    int code;
  };
  const Case cases[] = {
      {"file size limit",
       [&] {
         std::vector<std::string> limited = read(length);
         limited.insert(limited.begin(), {"/bin/sh", "-c", "ulimit -f 2; exec \"$@\"", "sh"});
         return limited;
       },
       EFBIG},
      {"I/O error on the last write",
       [&] {
         std::string log = dir.File("writes.log");
         RunWithPipes(Logging("write", log, read(length), screen), "");
         int last = static_cast<int>(LoggedCalls("write", log).size());
         return WithFault({"write", EIO, last, screen}, read(length));
       },
       EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.code == EIO) SKIP_WITHOUT_STRACE();
    ProgramRun run = RunWithPipes(c.command(), "");
    EXPECT_EQ(run.exitCode, c.code) << run.errors;
    std::string reason = std::string("console output: ") + std::strerror(c.code);
    EXPECT_EQ(run.errors, "kelvaro: " + reason + "\nkelvaro: read done, then the run failed: " +
                              std::to_string(length) + " cells (0000h to " + HexWord(length - 1) +
                              "h) into " + out + " (binary image); the failure: " + reason +
                              "; exit code " + std::to_string(c.code) + "\n");
    EXPECT_EQ(ReadWholeFile(screen).find(", fertig."), std::string::npos);
    EXPECT_EQ(ReadWholeFile(out), Pattern(65536).substr(0, length));
  }
}

// The existence test of the job's file fails: only ENOENT and ENOTDIR mean
// that it is missing; any other error ends the run with its number before
// anything is asked, written or sent to the box.
TEST_F(FileFaultTest, AFailingExistenceTestIsNoMissingFile) {
  SKIP_WITHOUT_STRACE();
  const std::string out = dir.File("out.bin");
  const std::string image = dir.File("image.bin");
  for (int error : {EIO, EACCES, EPERM, ENOMEM, ENOENT, ENOTDIR}) {
    bool missing = error == ENOENT || error == ENOTDIR;
    SCOPED_TRACE(std::strerror(error));
    for (bool burn : {false, true}) {
      SCOPED_TRACE(burn ? "burn" : "read");
      const std::string& file = burn ? image : out;
      WriteWholeFile(file, kImage);
      std::vector<std::string> arguments = {"1", "0", "L", file, "0", "16"};
      if (burn) arguments = {"1", "0", "B", file};
      // The look is the open of the name's last part in its directory.
      const std::string log = dir.File("openat.log");
      RunWithPipes(Logging("openat", log, Command(arguments)), "n\n\n");
      std::vector<std::string> opens = LoggedCalls("openat", log);
      const std::string last = "\"" + file.substr(file.rfind('/') + 1) + "\"";
      auto look = std::find_if(opens.begin(), opens.end(),
                               [&](const std::string& call) { return call.find(last) != std::string::npos; });
      ASSERT_NE(look, opens.end()) << "no open of " << last;
      int when = static_cast<int>(look - opens.begin()) + 1;
      std::remove(chip.c_str());  // the logged burn has burnt it
      ProgramRun run = RunWithPipes(WithFault({"openat", error, when}, Command(arguments)), "j\n\n");
      EXPECT_EQ(run.output.find("Datei existiert schon"), std::string::npos) << run.output;
      if (!missing) {
        EXPECT_EQ(run.exitCode, error);  // EPERM's 1 too, not a refusal
        EXPECT_TRUE(Seen(run).Rows().back().starts_with(ReportStart(error))) << run.output;
        EXPECT_EQ(run.errors, "kelvaro: " + file + ": stat: " + std::strerror(error) + "\n");
        EXPECT_EQ(Count(ReadWholeFile(trace), " out "), 0u) << "the box was touched";
      } else if (burn) {
        ExpectEndsWith(run, "Datei existiert nicht.", 1);
      } else {  // the kernel said so: the job makes a new file and finds one in the way
        EXPECT_EQ(run.exitCode, EEXIST) << run.output;
        EXPECT_EQ(BesideTheVerdict(run.errors), "kelvaro: " + file + ": create: a file or a symbolic link of that name is in the way: " +
                                  std::strerror(EEXIST) + "\n");
      }
      EXPECT_EQ(ReadWholeFile(file), kImage);
      EXPECT_EQ(ReadWholeFile(chip), Erased(65536));
    }
  }
}

// The chip file stops following the chip (a full disk, a failed close): the
// run ends there by runtime error, naming the file.
TEST_F(FileFaultTest, AChipFileThatLosesACellEndsTheRun) {
  SKIP_WITHOUT_STRACE();
  const std::string image = "\x12\x34\x56\x78\x9a\xbc\xde\xf0";
  WriteWholeFile(dir.File("image.bin"), image);
  struct Case {
    InjectedFault fault;
    std::string row;     // the screen's last text above the report
    std::string reason;  // behind "kelvaro: --chip FILE: "
    std::string burnt;   // the file's cells from 0; the rest erased
    std::string verdict;
  };
  const std::string closeFailed = "close: " + std::string(std::strerror(EIO));
  const Case cases[] = {
      // The chip file exists at its size: each pwrite is a programmed cell.
      {{"pwrite64", ENOSPC, 4}, "Brenne Speicherzelle 3", "write: " + std::string(std::strerror(ENOSPC)),
       image.substr(0, 3), "burn ended early: 3 cells burnt and verified"},
      // The second close on it: the first lets go of what the look held. Every
      // cell is done when it fails: the run fails all the same.
      {{"close", EIO, 2, chip}, "Brenne Speicherzelle 7, fertig.", closeFailed, image,
       "burn done, then the run failed: 8 cells burnt and verified; the failure: --chip " + chip +
           ": " + closeFailed + "; exit code 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault.syscall);
    WriteWholeFile(chip, Erased(65536));
    ProgramRun run = RunWithPipes(WithFault(c.fault, Command({"1", "0", "B", "@image.bin"})), "\n");
    ExpectEndsWith(run, c.row, c.fault.error);
    EXPECT_EQ(run.errors, "kelvaro: --chip " + chip + ": " + c.reason + "\nkelvaro: " + c.verdict + "\n");
    EXPECT_EQ(ReadWholeFile(chip), c.burnt + Erased(65536 - c.burnt.size()));
    ExpectHookGivenBack();
  }
}

}  // namespace
