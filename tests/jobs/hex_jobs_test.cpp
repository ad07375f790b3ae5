// Whole runs of the hex jobs on the workbench: screen, record files, chip, code.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <map>
#include <regex>

#include "records/record_format.h"
#include "records/record_writer.h"
#include "bench_job_fixture.h"
#include "sim_run.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& cells, size_t from, size_t count) {
  return std::vector<uint8_t>(cells.begin() + static_cast<long>(from),
                              cells.begin() + static_cast<long>(from + count));
}

class HexJobTest : public BenchJobTest {
 protected:
  HexJobTest() { tracing = false; }
  std::string hex = dir.File("cells.HEX");

  ProgramRun Read(const std::string& start, const std::string& length, RecordFormat format,
                  std::string input = "\n") {
    return Run({"1", "0", "L", hex, start, length, std::to_string(format)}, input);
  }

  // A burn of the record file with 1 ms per cell.
  ProgramRun Burn(std::string input = "\n", std::vector<OperatorStep> steps = {},
                  std::vector<std::string> options = {}) {
    return Run({"1", "0", "B", hex, "1"}, input, steps, options);
  }
};

// Read jobs: a record per group of 16 cells counted from the start.

struct Group {
  uint16_t address;
  size_t size;
};

struct ReadCase {
  std::string name;
  std::string start;
  std::string length;
  RecordFormat format;
  std::vector<Group> groups;
  std::string literalFile;  // the whole file, where the bytes do not matter
};

class ReadHexTest : public HexJobTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadHexTest, WritesOneRecordPerGroupAndTheEndRecordAndBurnsBackIntoTheRange) {
  const ReadCase& job = GetParam();
  std::string cells = Pattern(65536);
  WriteWholeFile(chip, cells);
  ProgramRun read = Read(job.start, job.length, job.format);
  ASSERT_EQ(read.exitCode, 0) << read.output << read.errors;

  std::string expected;
  for (const Group& group : job.groups)
    expected += Line(FormatRecord(job.format, group.address, Bytes(cells, group.address, group.size)));
  expected += Line(EndRecord(job.format));
  EXPECT_EQ(ReadWholeFile(hex), expected);
  if (!job.literalFile.empty()) {
    EXPECT_EQ(ReadWholeFile(hex), job.literalFile);
  }

  const Group& last = job.groups.back();
  bool empty = last.size == 0;
  std::string lastCell = empty ? "" : std::to_string(last.address + last.size - 1);
  EXPECT_EQ(JobRow(read, "Lese"), "Lese Speicherzelle " + lastCell + ", fertig.");

  // The file read back into an erased chip programs the range and no other
  // cell; a file of no data is refused.
  chip = dir.File("copy.bin");
  ProgramRun burn = Burn();
  if (empty) {
    EXPECT_EQ(burn.exitCode, 1) << burn.output << burn.errors;
    EXPECT_EQ(RowWith(Seen(burn), "Keine Daten in der Datei."), 2) << burn.output;
    return;
  }
  ASSERT_EQ(burn.exitCode, 0) << burn.output << burn.errors;
  EXPECT_EQ(JobRow(burn, "Brenne"), "Brenne Speicherzelle " + lastCell + ", fertig.");
  std::string burnt = ReadWholeFile(chip);
  size_t first = job.groups.front().address;
  size_t end = last.address + last.size;
  EXPECT_EQ(burnt.substr(0, first), Erased(first));
  EXPECT_EQ(burnt.substr(first, end - first), cells.substr(first, end - first));
  EXPECT_EQ(burnt.substr(end), Erased(65536 - end));
}

void PrintTo(const ReadCase& job, std::ostream* out) { *out << job.name; }

INSTANTIATE_TEST_SUITE_P(
    Ranges, ReadHexTest,
    ::testing::Values(
        ReadCase{"GroupsCountedFromTheStart", "5", "40", Intel, {{5, 16}, {21, 16}, {37, 8}}, ""},
        ReadCase{"ElektorEndsWithAnEmptyLine", "5", "40", Elektor, {{5, 16}, {21, 16}, {37, 8}}, ""},
        ReadCase{"MultipleOfSixteenHasNoEmptyRecord", "$100", "48", Motorola,
                 {{256, 16}, {272, 16}, {288, 16}}, ""},
        ReadCase{"EmptyRange", "5", "0", Intel, {{5, 0}}, ":00000500FB\r\n:00000001FF\r\n"},
        ReadCase{"NegativeRange", "5", "-7", Tektronix, {{5, 0}}, "/0005000500\r\n/00000000\r\n"},
        ReadCase{"MostNegativeRange", "5", "-2147483648", MosTechnology, {{5, 0}},
                 ";0000050005\r\n;00\r\n"},
        ReadCase{"EndsAtTheLastCell", "65500", "36", MosTechnology,
                 {{65500, 16}, {65516, 16}, {65532, 4}}, ""},
        ReadCase{"TheLastCellAlone", "65535", "1", Tektronix, {{65535, 1}}, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(HexJobTest, TheWholeChipGives4096RecordsOfSixteenCells) {
  std::string cells = Pattern(65536, 7);
  WriteWholeFile(chip, cells);
  ProgramRun read = Read("0", "65536", Intel);
  ASSERT_EQ(read.exitCode, 0) << read.errors;
  EXPECT_EQ(JobRow(read, "Lese"), "Lese Speicherzelle 65535, fertig.");
  std::string expected;
  for (uint32_t address = 0; address < 65536; address += 16)
    expected += Line(FormatRecord(Intel, static_cast<uint16_t>(address), Bytes(cells, address, 16)));
  expected += Line(":00000001FF");
  std::string file = ReadWholeFile(hex);
  EXPECT_EQ(file, expected);
  EXPECT_EQ(file.substr(file.size() - 58, 9), ":10FFF000");  // the last record at 65520
}

// A hex file's size says nothing about its cells: no 64 KB limit applies.
TEST_F(HexJobTest, AFileOfMoreThan64KBIsBurnt) {
  std::string cells = Pattern(4400, 3);
  std::string file;
  for (uint16_t i = 0; i < cells.size(); ++i)
    file += Record(Intel, static_cast<uint16_t>(0x1000 + i), Bytes(cells, i, 1));
  file += Line(":00000001FF");
  ASSERT_GT(file.size(), 65536u);
  WriteWholeFile(hex, file);
  ProgramRun burn = Burn();
  ASSERT_EQ(burn.exitCode, 0) << burn.output << burn.errors;
  EXPECT_EQ(JobRow(burn, "Brenne"), "Brenne Speicherzelle " + std::to_string(0x1000 + 4399) + ", fertig.");
  EXPECT_EQ(ReadWholeFile(chip), Erased(0x1000) + cells + Erased(65536 - 0x1000 - 4400));
}

TEST_F(HexJobTest, EscDuringAReadKeepsTheRecordsWrittenAndNotTheGroupInProgress) {
  std::string cells = Pattern(65536);
  WriteWholeFile(chip, cells);
  // Each key other than Esc is consumed by one cell's Esc test: Esc comes at cell 40.
  ProgramRun read = Read("0", "64", Intel, "\n" + std::string(40, 'x') + "\x1b");
  EXPECT_EQ(read.exitCode, 0);
  EXPECT_EQ(JobRow(read, "Lese"), "Lese Speicherzelle 40, abgebrochen");
  EXPECT_EQ(ReadWholeFile(hex), Line(FormatRecord(Intel, 0, Bytes(cells, 0, 16))) +
                                    Line(FormatRecord(Intel, 16, Bytes(cells, 16, 16))));
}

// Files grow no larger than this in the scope's runs; a write beyond the
// limit fails with EFBIG instead of killing the writer.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    savedSignal_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t savedSignal_;
};

TEST_F(HexJobTest, AWriteErrorDuringAReadKeepsEveryRecordWrittenBeforeIt) {
  std::string cells = Pattern(65536);
  WriteWholeFile(chip, cells);
  std::string fourRecords;
  for (uint16_t address = 0; address < 64; address += 16)
    fourRecords += Line(FormatRecord(Intel, address, Bytes(cells, address, 16)));
  ProgramRun read;
  {
    FileSizeLimit limit(fourRecords.size());
    read = Read("0", "100", Intel);
  }
  EXPECT_EQ(read.exitCode, EFBIG) << read.output << read.errors;
  EXPECT_EQ(ReadWholeFile(hex), fourRecords);
  ScreenModel screen = Seen(read);
  int row = RowWith(screen, "Lese");
  EXPECT_EQ(screen.Row(row), "Lese Speicherzelle 99");  // written at the close
  EXPECT_TRUE(screen.Row(row + 1).starts_with("Runtime error 027 at ")) << screen.Row(row + 1);
}

// Burn jobs: every line by itself, in file order.

struct BurnCase {
  std::string name;
  std::string file;
  std::vector<int> shown;               // the cells burnt, in order
  std::map<uint16_t, uint8_t> cells;    // what they hold afterwards; the rest stays erased
};

class BurnHexTest : public HexJobTest, public ::testing::WithParamInterface<BurnCase> {};

TEST_P(BurnHexTest, BurnsTheRecordsInFileOrder) {
  const BurnCase& job = GetParam();
  WriteWholeFile(hex, job.file);
  ProgramRun burn = Burn();
  ASSERT_EQ(burn.exitCode, 0) << burn.output << burn.errors;
  EXPECT_EQ(ShownCells(burn.output, 22), job.shown);
  std::string last = job.shown.empty() ? "" : std::to_string(job.shown.back());
  EXPECT_EQ(JobRow(burn, "Brenne"), "Brenne Speicherzelle " + last + ", fertig.");
  std::string expected = Erased(65536);
  for (auto [address, value] : job.cells) expected[address] = static_cast<char>(value);
  EXPECT_EQ(ReadWholeFile(chip), expected);
}

void PrintTo(const BurnCase& job, std::ostream* out) { *out << job.name; }

INSTANTIATE_TEST_SUITE_P(
    Files, BurnHexTest,
    ::testing::Values(
        // Each line sets the format that the end record test of the next
        // pass uses: the Intel end record after a Motorola line is only an
        // unknown line; after an Intel line it ends the reading, and the
        // broken line behind it is never read.
        BurnCase{"EachLineSetsTheFormat",
                 Record(Intel, 0x10, {0x11, 0x12}) + Record(Motorola, 0x20, {0x21, 0x22}) +
                     Line(":00000001FF") + Record(Tektronix, 0x30, {0x31, 0x32}) +
                     Record(Elektor, 0x40, {0x41, 0x42}) +
                     Record(MosTechnology, 0x50, {0x51, 0x52}) + Record(Intel, 0x60, {0x61}) +
                     Line(":00000001FF") + Line(":0100700012FF"),
                 {16, 17, 32, 33, 48, 49, 64, 65, 80, 81, 96},
                 {{0x10, 0x11}, {0x11, 0x12}, {0x20, 0x21}, {0x21, 0x22}, {0x30, 0x31},
                  {0x31, 0x32}, {0x40, 0x41}, {0x41, 0x42}, {0x50, 0x51}, {0x51, 0x52},
                  {0x60, 0x61}}},
        // Elektor has no end record: its file is read to its end, also
        // when the last line has no line end. A Motorola end record with a
        // start address ends the file as any other does.
        BurnCase{"ElektorIsReadToItsEnd",
                 Record(Elektor, 0x100, {0xA0}) + Line("") + Record(Elektor, 0x101, {0xA1}) +
                     FormatRecord(Elektor, 0x102, {0xA2}),
                 {256, 257, 258},
                 {{0x100, 0xA0}, {0x101, 0xA1}, {0x102, 0xA2}}},
        BurnCase{"AnotherMotorolaStartIsAnEnd",
                 Record(Motorola, 0x100, {0xB0}) + Line("S9030100FB") +
                     FormatRecord(Motorola, 0x101, {0xB1}),
                 {256},
                 {{0x100, 0xB0}}},
        BurnCase{"BlankAndUnknownLinesAreSkipped",
                 Line("") + Line("hello") + Record(Intel, 0x300, {0x01}) + Line("\t") +
                     Line("S5030001FB") + Record(Intel, 0x301, {0x02}) + Line(":00000001FF"),
                 {768, 769},
                 {{0x300, 0x01}, {0x301, 0x02}}},
        // The second burn of a cell can only clear more bits: 30h shows it.
        BurnCase{"OutOfOrderAndTwice",
                 Record(Intel, 0x200, {0xF0, 0xF1}) + Record(Intel, 0x100, {0x55}) +
                     Record(Intel, 0x200, {0x30}) + Line(":00000001FF"),
                 {512, 513, 256, 512},
                 {{0x200, 0x30}, {0x201, 0xF1}, {0x100, 0x55}}},
        BurnCase{"ARecordEndsAtTheLastCell",
                 Record(Motorola, 0xFFFE, {0xC1, 0xC2}) + Line("S9030000FC"),
                 {65534, 65535},
                 {{0xFFFE, 0xC1}, {0xFFFF, 0xC2}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(HexJobTest, LinesWithoutDataMakeNoEscTest) {
  WriteWholeFile(hex, Line("") + Line("comment") + Record(Intel, 0, {}) + Line("") +
                          Record(Intel, 100, {1, 2, 3, 4, 5, 6, 7, 8}) + Line(":00000001FF"));
  // Three keys for three cells' Esc tests, then Esc at cell 103.
  ProgramRun burn = Burn("\nxxx\x1b");
  EXPECT_EQ(burn.exitCode, 0);
  EXPECT_EQ(JobRow(burn, "Brenne"), "Brenne Speicherzelle 103, abgebrochen");
  EXPECT_EQ(ReadWholeFile(chip).substr(100, 8), std::string("\x01\x02\x03\x04\xff\xff\xff\xff"));
}

TEST_F(HexJobTest, RetryBurnsTheSameRecordByteIntoTheSameCell) {
  WriteWholeFile(hex, Record(Tektronix, 0x100, {0x12, 0x34, 0x56}) + Line("/00000000"));
  ProgramRun burn = Burn("\n", {{"(W)iederholen ?", "w"}, {"(W)iederholen ?", "W"}},
                         {"--weak", "$101:3"});
  ASSERT_EQ(burn.exitCode, 0) << burn.output << burn.errors;
  EXPECT_EQ(ShownCells(burn.output, 22), (std::vector<int>{256, 257, 257, 257, 258}));
  EXPECT_EQ(JobRow(burn, "Brenne"), "Brenne Speicherzelle 258, fertig.");
  EXPECT_EQ(ReadWholeFile(chip).substr(0x100, 4), "\x12\x34\x56\xff");
}

TEST_F(HexJobTest, AChecksumErrorEndsTheRunBeforeTheFirstCellIsBurnt) {
  std::string bad = ":04002000A1A2A3A4FF";
  WriteWholeFile(hex, Record(Intel, 0x00, {1, 2, 3, 4}) + Record(Intel, 0x10, {5, 6, 7, 8}) +
                          Line(bad) + Record(Intel, 0x30, {9, 10}) + Line(":00000001FF"));
  ProgramRun burn = Burn("\n", {}, {"--trace", trace});
  EXPECT_EQ(burn.exitCode, 1) << burn.output << burn.errors;
  ScreenModel screen = Seen(burn);
  int row = RowWith(screen, "CRC-Summe falsch in:");
  EXPECT_EQ(screen.Row(row), "CRC-Summe falsch in:");
  EXPECT_EQ(screen.Row(row + 1), bad);
  EXPECT_EQ(RowWith(screen, "Brenne"), 0);
  EXPECT_EQ(RowWith(screen, "Enter"), 0);
  EXPECT_EQ(ReadWholeFile(chip), Erased(65536));
  EXPECT_EQ(burn.errors, "kelvaro: refused: " + hex + " line 3: its checksum is wrong; nothing was done\n");
}

}  // namespace
