// Whole runs of the verify and the blank check on the workbench: the screen,
// the verdict, the exit code, and that the chip is never written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "records/record_format.h"
#include "records/record_writer.h"
#include "bench_job_fixture.h"
#include "sim_run.h"
#include "texts/exit_codes.h"

namespace {

// The bus writes in a trace: the register number latched while the control
// register holds 14h, the value on the data lines when it strobes with 1Bh.
struct BusWrite {
  // The data value last latched as a register number, or -1 when a strobe comes before anything
  // was latched.
  int busRegister;
  // What the data lines held at the strobe, or -1 if the trace had put nothing on them yet.
  int value;
};

// Replays the trace line by line, keeping the data lines and the latched number as state, so one
// write is gathered from several lines. With 03h at 0378, 14h at 037A, 80h at 0378 and 1Bh at
// 037A, the result gains {3, 80h}. The lines must be in the order they were sent, or values pair
// with the wrong register.
std::vector<BusWrite> BusWrites(const std::string& trace) {
  std::istringstream lines(trace);
  std::vector<BusWrite> writes;
  int data = -1;
  int latched = -1;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string time, direction, address, value;
    words >> time >> direction >> address >> value;
    // Other lines are dropped before the conversion, because std::stoi throws on text that does
    // not start as a hex number.
    if (direction != "out") continue;
    int byte = std::stoi(value, nullptr, 16);
    if (address == "0378") data = byte;
    if (address == "037A" && byte == 0x14) latched = data;
    // The latched number is kept after the strobe, so further values strobed without a new latch
    // count as writes to the same register.
    if (address == "037A" && byte == 0x1B) writes.push_back({latched, data});
  }
  return writes;
}

// Whether the card was ever set to programming mode (every port an output).
bool ProgrammingModeSent(const std::string& trace) {
  // Only the low four bits of the register number are compared, so 03h and 13h both match. An
  // unlatched -1 has all four set, which gives 0Fh, and cannot be taken for register 3.
  for (const BusWrite& write : BusWrites(trace))
    if ((write.busRegister & 0x0F) == 3 && write.value == 0x80) return true;
  return false;
}

// Gives the check tests a chip image of 64 KB in a known state and a run that proves itself free
// of writes. SetChip settles the content, then Check compares the chip file before and after and
// searches the bus trace. A test that calls Check must leave tracing on, since the second proof
// reads the trace.
class CheckJobTest : public BenchJobTest {
 protected:
  // Starts each test from an erased chip, so a test that sets no cells still has a full image to
  // run on.
  CheckJobTest() { SetChip(""); }
  std::string image = dir.File("image.bin");
  std::string hex = dir.File("image.HEX");

  // The chip as a whole: cells from 0, the rest erased.
  void SetChip(const std::string& cells, size_t at = 0) {
    // Starts from an erased image each time, so a second call drops the cells of the first. The
    // cells must end at or before 65536: replace would lengthen the image if they ran past its
    // end, and throws if the start itself lies beyond it.
    std::string all = Erased(65536);
    all.replace(at, cells.size(), cells);
    WriteWholeFile(chip, all);
  }

  // The run, with the proof that it wrote no cell: the chip as it was, and
  // no programming mode word on the bus.
  ProgramRun Check(const std::vector<std::string>& arguments, const std::string& input = "\n") {
    std::string before = ReadWholeFile(chip);
    ProgramRun run = Run(arguments, input);
    // Compared inside EXPECT_TRUE, so that a failure prints the short message and not two images
    // of 65536 bytes.
    EXPECT_TRUE(ReadWholeFile(chip) == before) << "a cell was written";
    EXPECT_FALSE(ProgrammingModeSent(ReadWholeFile(trace)));
    return run;
  }
};

// The counterpart to Check, which expects no programming mode word. If the trace's form changed
// and BusWrites recognised nothing, Check would pass for the wrong reason; this burn of one byte
// would then fail.
TEST_F(CheckJobTest, TheTraceShowsABurnSendingTheProgrammingMode) {
  WriteWholeFile(image, "\x12");
  ASSERT_EQ(Run({"1", "0", "B", image, "0", "1"}).exitCode, 0);
  EXPECT_TRUE(ProgrammingModeSent(ReadWholeFile(trace)));
}

// One verify run: what the chip and the image hold, the keys typed, and the three results expected
// from it. Strings that contain 00h are built with an explicit length, since a plain literal would
// end at the first zero byte.
struct VerifyCase {
  std::string name;
  std::string chipCells;  // from the start given
  std::string file;       // the image
  // The first key starts the job; those after it are left for the Esc tests made while cells are
  // compared.
  std::string input;
  int code;
  // The final state of the progress row: the last cell compared, in decimal, and how the job
  // ended.
  std::string row;
  // The whole of stderr, compared exactly, so an extra or missing line fails the case too.
  std::string errors;
};

// GoogleTest finds this by the argument's type and prints the name for a case; without it a
// failure would show the struct's raw bytes.
void PrintTo(const VerifyCase& c, std::ostream* out) { *out << c.name; }

class VerifyBinaryTest : public CheckJobTest, public ::testing::WithParamInterface<VerifyCase> {};

// The chip's cells and the job both start at 100h, so the image's byte 0 meets cell 256 and byte n
// meets cell 256 + n.
TEST_P(VerifyBinaryTest, ComparesEveryCellOfTheImage) {
  const VerifyCase& c = GetParam();
  SetChip(c.chipCells, 0x100);
  WriteWholeFile(image, c.file);
  ProgramRun run = Check({"1", "0", "V", image, "$100"}, c.input);
  EXPECT_EQ(run.exitCode, c.code) << run.output;
  EXPECT_EQ(JobRow(run, "Vergleiche"), c.row);
  EXPECT_EQ(run.errors, c.errors);
}

// The row's number is the last cell compared: 300 cells from 256 end at 555. ManyDiffer has ten
// differences, of which eight are named and two only counted. StuckDataLine turns 05h into 0Dh,
// one bit too many, so a burn could clear it. In LostAddressLine cell 0108h repeats the 05h of
// 0100h where 2Dh is wanted, which has bits to set again. In Esc, two keys go to cells 256 and 257
// and the Esc to 258, so three cells are compared and the code is 0 despite the difference.
INSTANTIATE_TEST_SUITE_P(
    Cells, VerifyBinaryTest,
    ::testing::Values(
        VerifyCase{"Equal", Pattern(300), Pattern(300), "\n", 0, "Vergleiche Speicherzelle 555, fertig.",
                   "kelvaro: verify complete: all 300 cells equal\n"},
        // FFh over 0Fh takes a burn; 00h where 01h is wanted needs an erase.
        VerifyCase{"BurnableAndNot", std::string("\xff\x00\x5a", 3), std::string("\x0f\x01\x5a", 3), "\n",
                   kExitDifferenceFound, "Vergleiche Speicherzelle 258, 2 Zellen verschieden.",
                   "kelvaro: verify found differences: 2 of 3 cells compared differ, 1 of them could "
                   "still be burnt without an erase: 0100h file 0Fh chip FFh; 0101h file 01h chip 00h\n"},
        VerifyCase{"ManyDiffer", std::string(10, '\x00'), std::string(10, '\x01'), "\n", kExitDifferenceFound,
                   "Vergleiche Speicherzelle 265, 10 Zellen verschieden.",
                   "kelvaro: verify found differences: 10 of 10 cells compared differ, 0 of them could "
                   "still be burnt without an erase: 0100h file 01h chip 00h; 0101h file 01h chip 00h; "
                   "0102h file 01h chip 00h; 0103h file 01h chip 00h; 0104h file 01h chip 00h; 0105h "
                   "file 01h chip 00h; 0106h file 01h chip 00h; 0107h file 01h chip 00h; and 2 more\n"},
        // D3 reads 1 throughout; the upper eight cells read as the lower eight.
        VerifyCase{"StuckDataLine", "\x0d\x2a\x4f\x7c\x99\xbe\xeb\x08", "\x05\x2a\x4f\x74\x99\xbe\xe3\x08",
                   "\n", kExitDifferenceFound, "Vergleiche Speicherzelle 263, 3 Zellen verschieden.",
                   "kelvaro: verify found differences: 3 of 8 cells compared differ, 3 of them could still be "
                   "burnt without an erase: 0100h file 05h chip 0Dh; 0103h file 74h chip 7Ch; 0106h file E3h "
                   "chip EBh; the differences point at data line D3 stuck at 1: it reads 1 in every cell, also "
                   "in the 3 cells where the file has 0\n"},
        VerifyCase{"LostAddressLine",
                   std::string("\x05\x2a\x4f\x74\x99\xbe\xe3\x08\x05\x2a\x4f\x74\x99\xbe\xe3\x08", 16),
                   "\x05\x2a\x4f\x74\x99\xbe\xe3\x08\x2d\x52\x77\x9c\xc1\xe6\x0b\x30", "\n",
                   kExitDifferenceFound, "Vergleiche Speicherzelle 271, 8 Zellen verschieden.",
                   "kelvaro: verify found differences: 8 of 16 cells compared differ, 0 of them could still be "
                   "burnt without an erase: 0108h file 2Dh chip 05h; 0109h file 52h chip 2Ah; 010Ah file 77h "
                   "chip 4Fh; 010Bh file 9Ch chip 74h; 010Ch file C1h chip 99h; 010Dh file E6h chip BEh; 010Eh "
                   "file 0Bh chip E3h; 010Fh file 30h chip 08h; the differences point at address line A3, which "
                   "does not reach the chip: cells 0008h apart read alike where the file's differ\n"},
        // Each key but Esc is consumed by one cell's Esc test, as in a read.
        VerifyCase{"Esc", std::string(64, '\x00'), std::string("\x01") + std::string(63, '\x00'), "\nxx\x1b",
                   0, "Vergleiche Speicherzelle 258, abgebrochen",
                   "kelvaro: verify ended early: 1 of 3 cells compared differ, 0 of them could still be "
                   "burnt without an erase: 0100h file 01h chip 00h\n"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CheckJobTest, ACellLeftWeakByABurnShowsAsStillBurnable) {
  tracing = false;
  WriteWholeFile(image, std::string(4, '\x00'));
  // The answer "f" goes on without a retry, so cell 2 stays at FFh while the burn still ends with
  // code 0. Only the verify that follows brings the cell to light.
  ProgramRun burn =
      Run({"1", "0", "B", image, "0", "1"}, "\n", {{"(W)iederholen ?", "f"}}, {"--weak", "2:2"});
  ASSERT_EQ(burn.exitCode, 0) << burn.output;
  // Check searches the trace for the programming mode word, so the verify has to be traced
  // although the burn was not.
  tracing = true;
  ProgramRun verify = Check({"1", "0", "V", image});
  EXPECT_EQ(verify.exitCode, kExitDifferenceFound);
  EXPECT_EQ(verify.errors,
            "kelvaro: verify found differences: 1 of 4 cells compared differ, 1 of them could still be "
            "burnt without an erase: 0002h file 00h chip FFh\n");
  // The burn the verdict promises: the weak cell takes its second pulse.
  ProgramRun again =
      Run({"1", "0", "B", image, "0", "1"}, "\n", {{"(W)iederholen ?", "w"}}, {"--weak", "2:2"});
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(Check({"1", "0", "V", image}).exitCode, 0);
}

// Covers both sides of the limit. 65537 bytes fit from no start; 65536 bytes from cell 1 would end
// at cell 65536, one past the last; from cell 0 they end exactly at 65535. The image of FFh equals
// the erased chip, so the run that fits ends with code 0.
TEST_F(CheckJobTest, AnImageLongerThanTheLargestEpromIsRefusedAsForABurn) {
  WriteWholeFile(image, std::string(65537, '\x00'));
  ProgramRun run = Check({"1", "0", "V", image});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Seen(run).Row(2), "Das paßt nicht einmal in ein 64KB Eprom!");
  EXPECT_EQ(ReadWholeFile(trace).find(" out "), std::string::npos);  // nothing sent at all
  WriteWholeFile(image, std::string(65536, '\xff'));
  EXPECT_EQ(Check({"1", "0", "V", image, "1"}).exitCode, 1);
  EXPECT_EQ(Check({"1", "0", "V", image, "0"}).exitCode, 0);
}

TEST_F(CheckJobTest, AnImageFromAPipeIsReadWholeFirst) {
  tracing = false;
  SetChip(Pattern(20), 0x40);
  std::string fifo = dir.File("image.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a fifo for writing waits until a reader opens it, so the image is written from a
  // second thread while Run starts the program that reads it.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << Pattern(20); });
  ProgramRun run = Run({"1", "0", "V", fifo, "$40"});
  // The thread must be joined before its std::thread object is destroyed, or the process is
  // terminated.
  writer.join();
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.errors, "kelvaro: verify complete: all 20 cells equal\n");
}

// Every format the burn reads, its records naming their cells.
TEST_F(CheckJobTest, EveryHexFormatIsComparedByItsRecords) {
  std::string cells = Pattern(32);
  // Cell 19 is given a known value, A5h, so that the altered file below can ask for a byte that is
  // sure to lack one of its bits.
  cells[19] = '\xa5';
  SetChip(cells, 0x200);
  for (RecordFormat format : {Intel, Elektor, Motorola, MosTechnology, Tektronix}) {
    SCOPED_TRACE(static_cast<int>(format));
    std::vector<uint8_t> first(cells.begin(), cells.begin() + 16);
    std::vector<uint8_t> second(cells.begin() + 16, cells.end());
    // A format whose end record is empty gets no line at all, where Line would add a blank one.
    std::string end = EndRecord(format).empty() ? "" : Line(EndRecord(format));
    WriteWholeFile(hex, Record(format, 0x200, first) + Record(format, 0x210, second) + end);
    ProgramRun equal = Check({"1", "0", "V", hex});
    EXPECT_EQ(equal.exitCode, 0) << equal.output;
    // 32 cells from 200h, which is 512, end at 543.
    EXPECT_EQ(JobRow(equal, "Vergleiche"), "Vergleiche Speicherzelle 543, fertig.");
    EXPECT_EQ(equal.errors, "kelvaro: verify complete: all 32 cells equal\n");
    // Byte 3 of the second record is cell 210h + 3 = 0213h, the one set to A5h above. 25h is A5h
    // without bit 7.
    second[3] = 0x25;  // fewer bits than A5h: a burn can still clear the rest
    WriteWholeFile(hex, Record(format, 0x200, first) + Record(format, 0x210, second) + end);
    ProgramRun differ = Check({"1", "0", "V", hex});
    EXPECT_EQ(differ.exitCode, kExitDifferenceFound);
    EXPECT_EQ(differ.errors,
              "kelvaro: verify found differences: 1 of 32 cells compared differ, 1 of them could still "
              "be burnt without an erase: 0213h file 25h chip A5h\n");
  }
}

// One hex file, the exit code and the stderr text expected for it. The expected text uses
// placeholders because the cases are built before a fixture has a directory to name the file in.
struct HexFileCase {
  std::string name;
  std::string file;
  int code;
  // "{stem}" is replaced as well, by the file's name without its last four characters, ".HEX".
  std::string errors;  // "{hex}" is the file's name
};

void PrintTo(const HexFileCase& c, std::ostream* out) { *out << c.name; }

class VerifyHexFileTest : public CheckJobTest, public ::testing::WithParamInterface<HexFileCase> {};

// No start is passed, since the records name their own cells. The files that are accepted describe
// the chip's 01h 02h 03h at 0100h to 0102h, so they verify as equal.
TEST_P(VerifyHexFileTest, ReadsTheFileAsABurnDoes) {
  const HexFileCase& c = GetParam();
  SetChip(std::string("\x01\x02\x03", 3), 0x100);
  WriteWholeFile(hex, c.file);
  ProgramRun run = Check({"1", "0", "V", hex});
  EXPECT_EQ(run.exitCode, c.code) << run.output;
  std::string errors = c.errors;
  // Each search starts again at the front, so the loop ends only because the file's name does not
  // itself contain "{hex}".
  for (size_t at = errors.find("{hex}"); at != std::string::npos; at = errors.find("{hex}"))
    errors.replace(at, 5, hex);
  for (size_t at = errors.find("{stem}"); at != std::string::npos; at = errors.find("{stem}"))
    errors.replace(at, 6, hex.substr(0, hex.size() - 4));
  EXPECT_EQ(run.errors, errors);
}

// CutLine's second line announces three bytes but brings one and no checksum. WrongChecksum
// overwrites the two digits at position 15, after the colon, eight digits of header and six of
// data. WideRecords mixes address widths: the first record gives cell 0100h and the S2 record,
// with three address bytes, gives 0101h and 0102h, three cells in all. NoEndRecord still ends with
// code 0, and its remark follows the verdict.
INSTANTIATE_TEST_SUITE_P(
    Files, VerifyHexFileTest,
    ::testing::Values(
        // A line cut short is bad as one with a wrong checksum: the report,
        // and the end, before the job.
        HexFileCase{"CutLine", Record(Intel, 0x100, {1, 2}) + Line(":0301020003") + Line(":00000001FF"), 1,
                    "kelvaro: refused: {hex} line 2: it ends before the fields and checksum its "
                    "count calls for; nothing was done\n"},
        HexFileCase{"WrongChecksum", Record(Intel, 0x100, {1, 2, 3}).replace(15, 2, "00"), 1,
                    "kelvaro: refused: {hex} line 1: its checksum is wrong; nothing was done\n"},
        HexFileCase{"WideRecords",
                    Record(Motorola, 0x100, {1}) + Line("S2060001010203F2") + Line("S9030000FC"), 0,
                    "kelvaro: verify complete: all 3 cells equal\n"},
        // As srec_cat writes Motorola and Tektronix files without a start address.
        HexFileCase{"NoEndRecord", Record(Motorola, 0x100, {1, 2, 3}), 0,
                    "kelvaro: verify complete: all 3 cells equal\n"
                    "kelvaro: {hex}: it has no end record, and every line of it was read (srec_cat "
                    "writes an end record only when given an execution start address, e.g. "
                    "-Execution_Start_Address=0)\n"},
        HexFileCase{"NoData", "nothing here\r\n", 1,
                    "kelvaro: refused: {hex} holds no record of the five formats (Intel, Elektor, "
                    "Motorola, MOS Technology, Tektronix); nothing was done\n"}),
    [](const auto& info) { return info.param.name; });

// One blank check: its full command line, since start and length vary by case, the keys typed, and
// the expected code, row and stderr.
struct BlankCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string input;
  int code;
  std::string row;
  std::string errors;
};

void PrintTo(const BlankCase& c, std::ostream* out) { *out << c.name; }

class BlankCheckTest : public CheckJobTest, public ::testing::WithParamInterface<BlankCase> {};

// The chip holds 00h 7Fh FFh FEh at 1000h, and is erased elsewhere.
TEST_P(BlankCheckTest, FindsTheCellsThatAreNotErased) {
  const BlankCase& c = GetParam();
  // The length of 4 is needed: the first byte is 00h, and a plain literal would give an empty
  // string and leave the chip erased.
  SetChip(std::string("\x00\x7f\xff\xfe", 4), 0x1000);
  ProgramRun run = Check(c.arguments, c.input);
  EXPECT_EQ(run.exitCode, c.code) << run.output;
  EXPECT_EQ(JobRow(run, "Prüfe"), c.row);
  EXPECT_EQ(run.errors, c.errors);
}

// Erased runs from F000h up to the very last cell, 65535. Written covers 0FF0h to 100Fh, 32 cells
// ending at 4111; of the four cells set, the FFh at 1002h counts as erased, which leaves three. In
// Esc the x goes to cell 4096 and the Esc to 4097, so the verdict speaks of two cells checked and
// not the 16 asked for, and the code is 0 although both are written.
INSTANTIATE_TEST_SUITE_P(
    Ranges, BlankCheckTest,
    ::testing::Values(
        BlankCase{"Erased", {"1", "0", "P", "$F000", "$1000"}, "\n", 0, "Prüfe Speicherzelle 65535, fertig.",
                  "kelvaro: blank check complete: all 4096 cells erased; every cell read FFh, and the card in "
                  "slot 0 answers: the chip reads erased\n"},
        BlankCase{"Written", {"1", "0", "P", "$FF0", "$20"}, "\n", kExitDifferenceFound,
                  "Prüfe Speicherzelle 4111, 3 Zellen nicht leer.",
                  "kelvaro: blank check found written cells: 3 of 32 cells checked not erased: 1000h holds "
                  "00h; 1001h holds 7Fh; 1003h holds FEh\n"},
        BlankCase{"Esc", {"1", "0", "P", "$1000", "16"}, "\nx\x1b", 0, "Prüfe Speicherzelle 4097, abgebrochen",
                  "kelvaro: blank check ended early: 2 of 2 cells checked not erased: 1000h holds 00h; "
                  "1001h holds 7Fh\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
