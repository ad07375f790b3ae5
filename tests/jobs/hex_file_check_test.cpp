// A hex file is read through before the dialogue: every record that today's
// tools write burns into exactly its cells, and a file that shows a fault is
// refused with no cell touched.
#include <gtest/gtest.h>

#include <map>

#include "records/record_format.h"
#include "bench_job_fixture.h"
#include "sim_run.h"
#include "texts/exit_codes.h"

namespace {

// Writes hex files of several formats, runs a burn and then a verify of each, and compares the
// exit code, stderr, the screen and the whole chip. A case with an empty refusal must end well in
// both jobs and leave exactly its cells on the chip; any other must be turned away by both with
// the chip still erased. The verify relies on the burn before it, as the chip is not reset between
// the two. A last test repeats this with a chip type named, where the limit is that chip's last
// cell.
struct CheckCase {
  const char* name;
  std::string file;
  // Burnt: the cells and what they hold, the rest erased. Refused: none,
  // and the stderr line after "FILE" and before "; nothing was done".
  std::map<uint16_t, uint8_t> cells;
  // Left empty, it marks the file as one that must burn; the test chooses its branch by this
  // alone.
  std::string refusal = "";
  std::string report = "";  // the screen's line over a refused file's line
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class HexFileCheckTest : public BenchJobTest, public ::testing::WithParamInterface<CheckCase> {
 protected:
  // The proof here is the chip's content and the screen, so the runs go without a bus trace.
  HexFileCheckTest() { tracing = false; }
  std::string hex = dir.File("fw.HEX");
};

TEST_P(HexFileCheckTest, BurnsExactlyItsCellsOrIsRefusedBeforeTheDialogue) {
  const CheckCase& c = GetParam();
  WriteWholeFile(hex, c.file);
  // The order matters: the verify finds its cells equal only because the burn has just put them
  // there.
  for (const char* job : {"B", "V"}) {
    SCOPED_TRACE(job);
    ProgramRun run = Run({"1", "0", job, hex});
    ScreenModel screen = Seen(run);
    if (c.refusal.empty()) {
      ASSERT_EQ(run.exitCode, kExitDone) << run.output << run.errors;
      std::string outcome = job[0] == 'B' ? "kelvaro: burn complete: " : "kelvaro: verify complete: all ";
      EXPECT_EQ(run.errors, outcome + std::to_string(c.cells.size()) +
                                (job[0] == 'B' ? " cells burnt and verified\n" : " cells equal\n"));
    } else {
      EXPECT_EQ(run.exitCode, kExitRefused) << run.output;
      EXPECT_EQ(run.errors, "kelvaro: refused: " + hex + c.refusal + "; nothing was done\n");
      // RowWith gives 0 when no row holds the text, so this shows that the prompt for Enter never
      // appeared.
      EXPECT_EQ(RowWith(screen, "Enter"), 0) << run.output;
      EXPECT_NE(RowWith(screen, c.report), 0) << run.output;
    }
    // The whole image is compared and not just the named cells, so a byte burnt to a wrong address
    // is caught as well. For a refused file the map is empty and the expected chip is fully
    // erased.
    std::string expected = Erased(65536);
    for (auto [address, value] : c.cells) expected[address] = static_cast<char>(value);
    EXPECT_EQ(ReadWholeFile(chip), expected);
  }
}

std::string Lines(std::initializer_list<const char*> lines) {
  std::string file;
  for (const char* line : lines) file += Line(line);
  return file;
}

// 499 good lines, then one whose checksum is wrong.
std::string BadFiveHundredthLine() {
  std::string file;
  // Two cells per record put the last good one at 996, so the faulty line carries on at 998, which
  // is 03E6h. Its bytes add up to EEh, which calls for a checksum of 12h and not FFh.
  for (uint16_t i = 0; i < 499; ++i) file += Record(Intel, static_cast<uint16_t>(2 * i), {1, 2});
  return file + Line(":0203E6000102FF") + Line(":00000001FF");
}

// The cells that the accepted files share: each format spells the same four bytes at 1234h, so one
// map serves them all.
const std::map<uint16_t, uint8_t> kFourCells = {{0x1234, 1}, {0x1235, 2}, {0x1236, 3}, {0x1237, 4}};

// S208 counts three address bytes, four data bytes and the checksum. In S9WithAnAddress the record
// for 1240h comes after the end record and adds no cell. A linear base of 0 leaves 1234h as it is,
// while a base of 1 makes it 11234h, past FFFFh; the S2 record at 010000h is just one cell too
// far. NoDataRecords gathers lines that are blank, comments, or records without data bytes, down
// to an S1 whose count of 3 covers only address and checksum.
INSTANTIATE_TEST_SUITE_P(
    Files, HexFileCheckTest,
    ::testing::Values(
        CheckCase{"MotorolaAddressLength3",
                  Lines({"S00600004844521B", "S20800123401020304A7", "S5030001FB", "S804000000FB"}),
                  kFourCells},
        CheckCase{"MotorolaAddressLength4",
                  Lines({"S3090000123401020304A6", "S70500000000FA"}), kFourCells},
        // An end record that names a start address ends the file.
        CheckCase{"S9WithAnAddress", Lines({"S107123401020304A8", "S9031000EC", "S1051240AAAA00"}),
                  kFourCells},
        CheckCase{"TektronixEndWithAnAddress", Lines({"/1234044A010203040A", "/01000001"}), kFourCells},
        CheckCase{"IntelLinearBaseZero", Lines({":020000040000FA", ":0412340001020304AC", ":00000001FF"}),
                  kFourCells},
        CheckCase{"IntelLinearBaseOne", Lines({":020000040001F9", ":0412340001020304AC", ":00000001FF"}),
                  {}, " line 2: its cells pass FFFFh, the last cell of a 64 KB EPROM",
                  "Adresse über FFFFh in:"},
        CheckCase{"MotorolaPastFFFFh", Lines({"S20501000001F8", "S804000000FB"}), {},
                  " line 1: its cells pass FFFFh, the last cell of a 64 KB EPROM",
                  "Adresse über FFFFh in:"},
        CheckCase{"ExtendedTektronix", Lines({"%476E3109614F2FC9F43972290F869D703BD4080", "%0781010"}),
                  {},
                  " holds extended Tektronix records (%), which kelvaro does not read (objcopy -O "
                  "ihex or -O srec writes records it reads)",
                  "Keine Daten in der Datei."},
        CheckCase{"NoDataRecords",
                  Line("") + Line("   ") + Line("# a comment") + Line("s1030000FC") +
                      Line(":020000021000EC") + Line("S0030000FC") + Record(Intel, 0x200, {}) +
                      Line(":00000001FF"),
                  {}, " holds no data: none of its records names a cell", "Keine Daten in der Datei."},
        // An escape sequence where the type should be: the sum fails.
        CheckCase{"IntelLineDamagedInside",
                  Record(Intel, 0, std::vector<uint8_t>(32, 0x11)) +
                      Line(":102000\x1b[0m1111111111111111111111111111111111") +
                      Record(Intel, 0x30, std::vector<uint8_t>(32, 0x22)) + Line(":00000001FF"),
                  {}, " line 2: its checksum is wrong", "CRC-Summe falsch in:"},
        CheckCase{"IntelTypeOutsideTheSix", Lines({":00000006FA", ":0100000055AA", ":00000001FF"}), {},
                  " line 1: its record type is none of the Intel types 00 to 05",
                  "Ungültiger Satztyp in:"},
        CheckCase{"IntelBaseOfFourBytes", Lines({":0400000400010000F7", ":01000000AA55", ":00000001FF"}), {},
                  " line 1: its base address record (type 02 or 04) holds other than the two bytes of a base",
                  "Ungültiger Satztyp in:"},
        CheckCase{"ElektorXInTheAddress", Lines({"01 1010:55 0055", "01 1X10:55 0055"}), {},
                  " line 2: a field of it holds a character that is no hex digit",
                  "Ungültiges Zeichen in:"},
        CheckCase{"ChecksumFaultInLine500", BadFiveHundredthLine(), {}, " line 500: its checksum is wrong",
                  "CRC-Summe falsch in:"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the chip's type named, a record past its last cell is a fault of
// the file for that chip: the card would wrap it onto the low cells.
TEST_F(HexFileCheckTest, ARecordPastTheNamedChipsLastCellIsRefusedBeforeTheDialogue) {
  // A 2716 ends at 07FFh and each record holds four bytes: from 07FCh they end exactly there, from
  // 07FDh the last one falls on 0800h, and from 0800h all four lie outside.
  const struct {
    uint16_t address;
    bool fits;
  } cases[] = {{0x07FC, true}, {0x07FD, false}, {0x0800, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    // The case that fits burns its cells, so each case needs the chip erased again.
    WriteWholeFile(chip, Erased(65536));
    WriteWholeFile(hex, Record(Intel, 0, {9}) + Record(Intel, c.address, {1, 2, 3, 4}) + Line(":00000001FF"));
    for (const char* job : {"B", "V"}) {
      SCOPED_TRACE(job);
      ProgramRun run = Run({"--type=2716", "1", "0", job, hex});
      if (c.fits) {
        EXPECT_EQ(run.exitCode, kExitDone) << run.errors;
        // The checks below hold for refused files only.
        continue;
      }
      EXPECT_EQ(run.exitCode, kExitRefused) << run.output;
      EXPECT_EQ(run.errors, "kelvaro: refused: " + hex +
                                " line 2: its cells pass 07FFh, the last cell of a 2716; nothing was done\n");
      EXPECT_EQ(RowWith(Seen(run), "Enter"), 0) << run.output;
      EXPECT_EQ(ReadWholeFile(chip), Erased(65536));
    }
  }
}

}  // namespace
