// What a run says on stderr, after the screen's last line, about what the
// chip now holds: a table of jobs and the lines they end with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench_job_fixture.h"
#include "sim_run.h"

namespace {

// One row of the table: what lies on disk and in the chip before the run, the command line and
// keys it gets, and the exit code and stderr it must give. The rows are filled in by position, so
// a new field belongs at the end with a default, as chipFrom0 has, or every row must change.
struct RunVerdictCase {
  std::string name;
  // A $ marks a hexadecimal number, others are decimal: "$100", "300" in BinaryRead covers 0100h
  // to 022Bh, since 256 + 300 - 1 = 555.
  std::vector<std::string> arguments;  // "@x" is the file x in the test's directory
  std::string file;                    // the job's file, "" for none
  // A plain literal ends at its first NUL, so rows that need zero bytes build them with
  // std::string(count, '\0').
  std::string contents;
  // The simulated hardware's faults, handed to Run apart from the program's own arguments. Cells
  // are decimal here: "257:2" concerns cell 0101h. The number after the colon is the attempt that
  // holds: "2:3" needs two retries, "1:2" one.
  std::vector<std::string> options;
  std::string input;
  // Keys for the retry prompt, apart from input. With steps left empty, InputEndedAtThePrompt runs
  // out of input at that prompt and ends with 100.
  std::vector<OperatorStep> steps;
  // Passed-over cells and a burn given up at the prompt still end with 0; what went wrong shows
  // only in errors. A refusal ends with 1.
  int code;
  // The whole of stderr, line ends included, and not a part to search for; "" demands that nothing
  // is written there.
  std::string errors;  // "{dir}" is the test's directory
  std::string chipFrom0 = "";  // the chip's first cells before the run; the rest erased
};

// One step for each character, all waiting for the same prompt: w burns the cell again, f passes
// it over, a ends the job. In PassedOverCells "fw" and nine more f pass over the first cell, retry
// the second once, then pass over it and the other eight, so ten cells take eleven keys.
std::vector<OperatorStep> Answers(const std::string& keys) {
  std::vector<OperatorStep> steps;
  for (char key : keys) steps.push_back({"(W)iederholen ?", std::string(1, key)});
  return steps;
}

// A data record closed by its end record, so that a burn of it adds no line about a missing one.
// Rows that want that line use Record alone.
std::string IntelFile(uint16_t address, std::vector<uint8_t> data) {
  return Record(Intel, address, data) + Line(EndRecord(Intel));
}

// Four data bytes for cells 1234h to 1237h. The count 08 covers three address bytes, four data
// bytes and the checksum; the bytes from the count on add up to 58h, whose complement is A7h. A
// changed byte needs a new checksum, or the file is refused for it.
const std::string kS2Line = "S20800123401020304A7\r\n";
const std::string kPastLastCell = ": its cells pass FFFFh, the last cell of a 64 KB EPROM; nothing was done\n";

// The workbench's chip is erased where a case burns nothing: a read of it asks the card.
const std::string kErased = "; every cell read FFh, and the card in slot 0 answers: the chip reads erased";
// For Motorola and Tektronix records. The line comes after the burn's own verdict and leaves the
// exit code at 0; an Elektor file gets no such line.
const std::string kNoEndRecord =
    "it has no end record, and every line of it was read (srec_cat writes an end record only when "
    "given an execution start address, e.g. -Execution_Start_Address=0)";
// The Intel wording, which takes the lack as a possible cut. It too follows the verdict, even one
// that reports faults.
const std::string kIntelNoEndRecord =
    "it has no end record, and every line of it was read (srec_cat always ends Intel records with "
    "one: the file may have been cut short)";

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one BenchJobTest already has.
class VerdictRunTest : public BenchJobTest, public ::testing::WithParamInterface<RunVerdictCase> {};

// Sets up file and chip, runs the whole program once, and compares exit code and stderr. The
// screen's output is printed only when the exit code is wrong.
TEST_P(VerdictRunTest, EndsWithWhatTheChipNowHolds) {
  const RunVerdictCase& c = GetParam();
  tracing = false;
  // Reads, the usage screen and the refused command line have no input file; without this test an
  // empty name would be written to.
  if (!c.file.empty()) WriteWholeFile(dir.File(c.file), c.contents);
  // The chip is a file of exactly 65536 bytes, FFh where a row says nothing. Burning can only
  // clear bits: with 0Fh 11h 69h in the chip and F0h 11h 3Ch in the file, the cells end as 00h,
  // 11h and 28h, so the first and third fail. A chipFrom0 longer than 65536 would wrap the
  // subtraction.
  WriteWholeFile(chip, c.chipFrom0 + std::string(65536 - c.chipFrom0.size(), '\xff'));
  ProgramRun run = Run(dir.Named(c.arguments), c.input, c.steps, c.options);
  EXPECT_EQ(run.exitCode, c.code) << run.output;
  // Full equality also fixes the order of the lines: a keyboard failure before the verdict, a
  // remark on the file after it. The directory's path is put in here because the table is built
  // without knowing it.
  EXPECT_EQ(run.errors, Replace(c.errors, "{dir}", dir.path()));
}

// gtest finds this by the argument's namespace, so it must stay beside RunVerdictCase; without it
// a failing row is listed as raw bytes.
void PrintTo(const RunVerdictCase& c, std::ostream* out) { *out << c.name; }

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores. A verdict names at most eight passed-over cells and counts the rest: ten
// in PassedOverCells give eight and "2 more".
INSTANTIATE_TEST_SUITE_P(
    Jobs, VerdictRunTest,
    ::testing::Values(
        RunVerdictCase{"BinaryBurn", {"1", "0", "B", "@image.bin", "$20", "1"}, "image.bin", Pattern(40),
                    {}, "\n", {}, 0, "kelvaro: burn complete: 40 cells burnt and verified\n"},
        RunVerdictCase{"RetriedCell", {"1", "0", "B", "@image.bin", "0", "1"}, "image.bin",
                    std::string(4, '\0'), {"--weak", "2:3"}, "\n", Answers("ww"), 0,
                    "kelvaro: burn complete: 4 cells burnt and verified, 1 of them after more "
                    "than one attempt\n"},
        // Each passed-over cell with the file's byte and the one the chip
        // reads: programming only clears bits.
        RunVerdictCase{"PassedOverCells", {"1", "0", "B", "@image.bin", "$10", "1"}, "image.bin",
                    "\x5a\x11\x12\x13\x14\x15\x16\x17\x18\x19", {"--no-vpp"}, "\n",
                    Answers("fwfffffffff"), 0,
                    "kelvaro: burn finished with faults: 0 cells burnt and verified; 10 cells "
                    "passed over after a failed verify: 0010h file 5Ah chip FFh; 0011h file 11h chip "
                    "FFh; 0012h file 12h chip FFh; 0013h file 13h chip FFh; 0014h file 14h chip FFh; "
                    "0015h file 15h chip FFh; 0016h file 16h chip FFh; 0017h file 17h chip FFh; and 2 "
                    "more\n"},
        RunVerdictCase{"CellsThatHoldBitsTheImageLacks", {"1", "0", "B", "@image.bin", "0", "1"},
                    "image.bin", "\xf0\x11\x3c", {}, "\n", Answers("ff"), 0,
                    "kelvaro: burn finished with faults: 1 cell burnt and verified; 2 cells passed "
                    "over after a failed verify: 0000h file F0h chip 00h; 0002h file 3Ch chip 28h\n",
                    "\x0f\x11\x69"},
        // The cell the run ended at is named with its bytes too.
        RunVerdictCase{"AbortedAtThePrompt", {"1", "0", "B", "@image.bin", "0", "1"}, "image.bin",
                    std::string(5, '\0') + "\x42" + std::string(2, '\0'), {"--weak", "5:2"}, "\n",
                    Answers("a"), 0,
                    "kelvaro: burn ended early: 5 cells burnt and verified; cell 0005h failed its "
                    "verify: file 42h chip FFh\n"},
        RunVerdictCase{"InputEndedAtThePrompt", {"1", "0", "B", "@image.bin", "0", "1"}, "image.bin",
                    "\x42\x43", {"--weak", "1:2"}, "\n", {}, 100,
                    "kelvaro: keyboard: the input ended while a key was awaited\n"
                    "kelvaro: burn ended early: 1 cell burnt and verified; cell 0001h failed its "
                    "verify: file 43h chip FFh\n"},
        RunVerdictCase{"RetriedUntilItHeld", {"1", "0", "B", "@image.bin", "0", "1"}, "image.bin",
                    "\x42\x43", {"--weak", "1:2"}, "\n", Answers("w"), 0,
                    "kelvaro: burn complete: 2 cells burnt and verified, 1 of them after more than "
                    "one attempt\n"},
        RunVerdictCase{"BinaryRead", {"1", "0", "L", "@out.bin", "$100", "300"}, "", "", {}, "\n", {}, 0,
                    "kelvaro: read complete: 300 cells (0100h to 022Bh) into {dir}/out.bin "
                    "(binary image)" + kErased + "\n"},
        RunVerdictCase{"HexRead", {"1", "0", "L", "@out.hex", "5", "1", "3"}, "", "", {}, "\n", {}, 0,
                    "kelvaro: read complete: 1 cell (0005h) into {dir}/out.hex (Motorola records)" + kErased +
                        "\n"},
        RunVerdictCase{"EmptyRead", {"1", "0", "L", "@out.bin", "5", "0"}, "", "", {}, "\n", {}, 0,
                    "kelvaro: read complete: 0 cells into {dir}/out.bin (binary image)\n"},
        RunVerdictCase{"ReadEndedByEsc", {"1", "0", "L", "@out.bin", "0", "64"}, "", "", {}, "\n\x1b", {},
                    0, "kelvaro: read ended early: 1 cell (0000h) read; {dir}/out.bin is incomplete\n"},
        RunVerdictCase{"HexBurn", {"1", "0", "B", "@ROM.HEX", "1"}, "ROM.HEX", IntelFile(0x100, {1, 2, 3}),
                    {}, "\n", {}, 0, "kelvaro: burn complete: 3 cells burnt and verified\n"},
        RunVerdictCase{"ElektorHasNoEndRecord", {"1", "0", "B", "@ROM.HEX", "1"}, "ROM.HEX",
                    Record(Elektor, 0x100, {1, 2}), {}, "\n", {}, 0,
                    "kelvaro: burn complete: 2 cells burnt and verified\n"},
        // S2 and S3 records of cells up to FFFFh burn as S1 records do.
        RunVerdictCase{"OnlyWideRecords", {"1", "0", "B", "@my rom.HEX", "1"}, "my rom.HEX",
                    kS2Line + Line("S804000000FB"), {}, "\n", {}, 0,
                    "kelvaro: burn complete: 4 cells burnt and verified\n"},
        RunVerdictCase{"SomeWideRecords", {"1", "0", "B", "@ROM.HEX", "1"}, "ROM.HEX",
                    Record(Motorola, 0x100, {1}) + kS2Line + Line("S3090000200005060708BC") +
                        Line(EndRecord(Motorola)),
                    {}, "\n", {}, 0, "kelvaro: burn complete: 9 cells burnt and verified\n"},
        // Cells the file names past FFFFh refuse the whole file before the job.
        RunVerdictCase{"ExtendedAddress", {"1", "0", "B", "@ROM.HEX", "1"}, "ROM.HEX",
                    Line(":020000040000FA") + Line(":020000040001F9") + IntelFile(0x10, {7}), {},
                    "\n", {}, 1, "kelvaro: refused: {dir}/ROM.HEX line 3" + kPastLastCell},
        RunVerdictCase{"WrappedRecord", {"1", "0", "B", "@ROM.HEX", "1"}, "ROM.HEX",
                    IntelFile(0xFFFE, {1, 2, 3, 4}), {}, "\n", {}, 1,
                    "kelvaro: refused: {dir}/ROM.HEX line 1" + kPastLastCell},
        // srec_cat's Motorola and Tektronix files without a start address.
        RunVerdictCase{"NoEndRecord", {"1", "0", "B", "@ROM.HEX", "1"}, "ROM.HEX",
                    Record(Motorola, 0x100, {1, 2}) + Record(Tektronix, 0x200, {3}), {}, "\n", {}, 0,
                    "kelvaro: burn complete: 3 cells burnt and verified\n"
                    "kelvaro: {dir}/ROM.HEX: " + kNoEndRecord + "\n"},
        RunVerdictCase{"NoEndRecordAndAWrappedRecord", {"1", "0", "B", "@ROM.HEX", "1"}, "ROM.HEX",
                    Record(Intel, 0xFFFF, {1, 2}), {}, "\n", {}, 1,
                    "kelvaro: refused: {dir}/ROM.HEX line 1" + kPastLastCell},
        RunVerdictCase{"NoEndRecordAndACellPassedOver", {"1", "0", "B", "@ROM.HEX", "1"}, "ROM.HEX",
                    Record(Intel, 0x100, {1, 2}), {"--weak", "257:2"}, "\n", Answers("f"), 0,
                    "kelvaro: burn finished with faults: 1 cell burnt and verified; 1 cell passed "
                    "over after a failed verify: 0101h file 02h chip FFh\n"
                    "kelvaro: {dir}/ROM.HEX: " + kIntelNoEndRecord + "\n"},
        RunVerdictCase{"NoDataAtAll", {"1", "0", "B", "@ROM.HEX", "1"}, "ROM.HEX", "no records here\r\n",
                    {}, "\n", {}, 1,
                    "kelvaro: refused: {dir}/ROM.HEX holds no record of the five formats (Intel, "
                    "Elektor, Motorola, MOS Technology, Tektronix); nothing was done\n"},
        RunVerdictCase{"ChecksumFailure", {"1", "0", "B", "@ROM.HEX", "1"}, "ROM.HEX",
                    Record(Intel, 0x100, {1, 2}) + Line(":0101000001FF"), {}, "\n", {}, 1,
                    "kelvaro: refused: {dir}/ROM.HEX line 2: its checksum is wrong; nothing was done\n"},
        RunVerdictCase{"UsageScreen", {}, "", "", {}, "", {}, 0, ""},
        // No job, no verdict: the refusal's own line only.
        RunVerdictCase{"RefusedCommandLine", {"1", "16", "L", "@out.bin", "0", "1"}, "", "", {}, "", {}, 1,
                    "kelvaro: refused: slot 16 is none of the slots 0 to 15; nothing was done\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
