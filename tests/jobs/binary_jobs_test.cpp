// Whole runs of the binary jobs on the workbench: screen, files, chip, code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>

#include "bench_job_fixture.h"
#include "sim_run.h"
#include "stream_writer.h"

namespace {

// In the argument lists the first two words are the printer port and the card's slot, then comes
// the job letter: B burns a file into the chip, L reads cells into a file.
class BinaryJobTest : public BenchJobTest {
 protected:
  std::string image = dir.File("image.bin");
  std::string out = dir.File("out.bin");
};

// $100 and 256 name the same start cell, once in hexadecimal and once in decimal. 300 cells from
// there end at 256 + 300 - 1 = 555, the last number on the screen. The cells on both sides must
// stay erased.
TEST_F(BinaryJobTest, BurnThenReadBackGivesTheImage) {
  WriteWholeFile(image, Pattern(300));
  ProgramRun burn = Run({"1", "0", "B", image, "$100", "1"});
  ASSERT_EQ(burn.exitCode, 0) << burn.output << burn.errors;
  ScreenModel screen = Seen(burn);
  EXPECT_EQ(screen.Row(RowWith(screen, "Brenne")), "Brenne Speicherzelle 555, fertig.");
  std::string cells = ReadWholeFile(chip);
  ASSERT_EQ(cells.size(), 65536u);
  EXPECT_EQ(cells.substr(0x100, 300), Pattern(300));
  EXPECT_EQ(cells.substr(0, 0x100), Erased(0x100));
  EXPECT_EQ(cells.substr(0x100 + 300), Erased(65536 - 0x100 - 300));

  ProgramRun read = Run({"1", "0", "L", out, "256", "300"});
  ASSERT_EQ(read.exitCode, 0);
  screen = Seen(read);
  EXPECT_EQ(screen.Row(RowWith(screen, "Lese")), "Lese Speicherzelle 555, fertig.");
  EXPECT_EQ(ReadWholeFile(out), Pattern(300));
}

TEST_F(BinaryJobTest, EmptyAndNegativeRangesTouchNoCell) {
  // A negative length counts as empty and must not turn into a huge unsigned count. The row has no
  // number between the text and the comma because no cell was visited.
  for (std::string length : {"0", "-7"}) {
    ProgramRun read = Run({"1", "0", "L", out, "5", length}, "j\n\n");
    ASSERT_EQ(read.exitCode, 0);
    ScreenModel screen = Seen(read);
    EXPECT_EQ(screen.Row(RowWith(screen, "Lese")), "Lese Speicherzelle , fertig.");
    EXPECT_EQ(ReadWholeFile(out), "");
  }
  WriteWholeFile(image, "");
  ProgramRun burn = Run({"1", "0", "B", image});
  ScreenModel screen = Seen(burn);
  EXPECT_EQ(screen.Row(RowWith(screen, "Brenne")), "Brenne Speicherzelle , fertig.");
}

// 65520 + 16 - 1 = 65535 is the highest 16-bit cell number. A 16-bit counter stepped beyond it
// would wrap to 0, so the job has to stop on the last cell itself.
TEST_F(BinaryJobTest, ARangeEndingAtTheLastCellStopsThere) {
  WriteWholeFile(image, Pattern(16));
  ASSERT_EQ(Run({"1", "0", "B", image, "65520", "1"}).exitCode, 0);
  ProgramRun read = Run({"1", "0", "L", out, "65520", "16"});
  ASSERT_EQ(read.exitCode, 0);
  EXPECT_EQ(ReadWholeFile(out), Pattern(16));
  ScreenModel screen = Seen(read);
  EXPECT_EQ(screen.Row(RowWith(screen, "Lese")), "Lese Speicherzelle 65535, fertig.");
}

TEST_F(BinaryJobTest, EscDuringAReadKeepsEveryCellReadSoFar) {
  WriteWholeFile(image, Pattern(64));
  ASSERT_EQ(Run({"1", "0", "B", image}).exitCode, 0);
  // Each key other than Esc is consumed by one cell's Esc test.
  ProgramRun read = Run({"1", "0", "L", out, "0", "64"}, "\nxxxxx\x1b");
  EXPECT_EQ(read.exitCode, 0);
  ScreenModel screen = Seen(read);
  EXPECT_EQ(screen.Row(RowWith(screen, "Lese")), "Lese Speicherzelle 5, abgebrochen");
  // The newline starts the job, the five x are used up by cells 0 to 4, and Esc is found at cell
  // 5. That cell is stored before its Esc test, so the file holds six bytes.
  EXPECT_EQ(ReadWholeFile(out), Pattern(6));
}

TEST_F(BinaryJobTest, KeysTypedBeforeThePromptAreDroppedAndAAborts) {
  // The explicit length is needed because a plain literal would end at its first zero byte. Zero
  // is also a value that an erased cell cannot already hold, so without programming voltage the
  // verify has to fail.
  WriteWholeFile(image, std::string("\x00\x00", 2));
  ProgramRun burn = Run({"1", "0", "B", image}, "\nxyz", {{"(W)iederholen ?", "A"}},
                           {"--no-vpp"});
  EXPECT_EQ(burn.exitCode, 0);
  ScreenModel screen = Seen(burn);
  EXPECT_EQ(screen.Row(RowWith(screen, "Brenne")),
            "Brenne Speicherzelle 0 Fehler. (A)bbrechen, (F)ortsetzen, (W)iederholen ?");
  // RowWith gives 0 when no row contains the text, so this says that the aborted job never
  // reported completion.
  EXPECT_EQ(RowWith(screen, "fertig"), 0);
}

TEST_F(BinaryJobTest, EscAtThePromptGoesOnAndALastFailureEndsInColumn79) {
  WriteWholeFile(image, std::string("\x00\x00", 2));
  ProgramRun burn = Run({"1", "0", "B", image}, "\n",
                           {{"(W)iederholen ?", "\x1b"}, {"(W)iederholen ?", "f"}}, {"--no-vpp"});
  EXPECT_EQ(burn.exitCode, 0);
  ScreenModel screen = Seen(burn);
  int row = RowWith(screen, "Brenne");
  // The wiped prompt leaves the cursor far right: 20 characters and 58 blanks put the comma in
  // column 79. The blank after it fills column 80, and "fertig." wraps to the next row.
  EXPECT_EQ(screen.Row(row), "Brenne Speicherzelle" + std::string(58, ' ') + ",");
  EXPECT_EQ(screen.ColumnOf(row, ","), 79);
  EXPECT_EQ(screen.Row(row + 1), "fertig.");
}

// Cell 0 takes its value only on the third pulse: the first try and the two retries, one in each
// letter case. If a retry fetched the next byte from the file, cell 0 would end up with 0x34
// instead of 0x12.
TEST_F(BinaryJobTest, RetryBurnsTheSameByteAndTheFileDoesNotMove) {
  WriteWholeFile(image, "\x12\x34");
  ProgramRun burn = Run({"1", "0", "B", image}, "\n",
                           {{"(W)iederholen ?", "w"}, {"(W)iederholen ?", "W"}},
                           {"--weak", "0:3"});
  ASSERT_EQ(burn.exitCode, 0) << burn.output;
  std::string cells = ReadWholeFile(chip);
  EXPECT_EQ(cells.substr(0, 2), "\x12\x34");
  ScreenModel screen = Seen(burn);
  // The wipe leaves the row clean; the retry and the next cell write at 22.
  EXPECT_EQ(screen.Row(RowWith(screen, "Brenne")), "Brenne Speicherzelle 1, fertig.");
}

TEST_F(BinaryJobTest, RetryOnACellThatKeepsFailingAsksAgainEachTime) {
  WriteWholeFile(image, std::string(1, '\0'));
  ProgramRun burn = Run({"1", "0", "B", image}, "\n",
                           {{"(W)iederholen ?", "w"}, {"(W)iederholen ?", "w"},
                            {"(W)iederholen ?", "a"}},
                           {"--no-vpp"});
  EXPECT_EQ(burn.exitCode, 0);
  size_t prompts = 0;
  // The prompts are counted in the raw output because each one is wiped from the screen before the
  // next. Three are expected: one for the first failure and one for each of the two failed
  // retries.
  for (size_t at = 0; (at = burn.output.find("(W)iederholen ?", at)) != std::string::npos; ++at)
    ++prompts;
  EXPECT_EQ(prompts, 3u);
}

// Burning can only clear bits. Cell 0 holds 0x0F and should become 0xF0, but ends as 0x0F & 0xF0 =
// 0x00 and fails its verify. Cell 1 already holds its value 0x0F and passes, so one answer is
// enough.
TEST_F(BinaryJobTest, BitsThatWouldHaveToRiseFailTheVerify) {
  WriteWholeFile(chip, std::string(65536, '\x0f'));
  WriteWholeFile(image, "\xf0\x0f");
  ProgramRun burn = Run({"1", "0", "B", image}, "\n", {{"(W)iederholen ?", "f"}});
  EXPECT_EQ(burn.exitCode, 0);
  EXPECT_EQ(ReadWholeFile(chip).substr(0, 2), std::string("\x00\x0f", 2));
}

// An image that comes from a pipe or a FIFO has no size: it is read to its
// end first, then burnt; the 64 KB check refuses it as it would a file, also
// a stream without end.
TEST_F(BinaryJobTest, AnImageFromAPipeOrAFifoIsBurntWhole) {
  const std::string fifo = dir.File("image.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string kRefused = "Das paßt nicht einmal in ein 64KB Eprom!";
  enum Way { kPipe, kFifo, kDevice };
  struct Case {
    std::string name;
    Way way;
    std::string bytes;  // what the pipe or FIFO carries
    std::string start;
    int code;
    std::string row;  // the screen's last row
  };
  // The limits are tested closely: 65537 bytes is one more than the chip holds, and 16 bytes from
  // $FFF8 would end at 65528 + 16 = 65544, beyond 65536. A refusal ends with code 1.
  const Case cases[] = {
      {"pipe", kPipe, Pattern(300), "$100", 0, "Brenne Speicherzelle 555, fertig."},
      {"FIFO", kFifo, Pattern(300), "$100", 0, "Brenne Speicherzelle 555, fertig."},
      {"empty pipe", kPipe, "", "0", 0, "Brenne Speicherzelle , fertig."},
      {"more than 64 KB", kPipe, Pattern(65537), "0", 1, kRefused},
      {"past the last cell", kFifo, Pattern(16), "$FFF8", 1, kRefused},
      {"/dev/zero, without end", kDevice, "", "0", 1, kRefused},
  };
  tracing = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has to start from an erased chip, since cells burnt by the case before would
    // otherwise remain in the file.
    std::remove(chip.c_str());
    std::string name = "/dev/zero";
    // The writer has to live for as long as the run reads from it, so it is declared outside the
    // branches and released only after Run returns.
    std::optional<StreamWriter> writer;
    if (c.way == kPipe) name = writer.emplace(c.bytes).Name();
    if (c.way == kFifo) writer.emplace(c.bytes, fifo);
    if (c.way == kFifo) name = fifo;
    ProgramRun run = Run({"1", "0", "B", name, c.start, "1"});
    writer.reset();
    EXPECT_EQ(run.exitCode, c.code) << run.output << run.errors;
    EXPECT_EQ(Seen(run).Rows().back(), c.row) << run.output;
    // Every case that burns bytes starts at $100, so one layout fits all: erased, the bytes,
    // erased. For an empty or refused image the middle part is empty and the whole chip must read
    // as erased.
    std::string burnt = c.code == 0 ? c.bytes : "";
    EXPECT_EQ(ReadWholeFile(chip), Erased(0x100) + burnt + Erased(65536 - 0x100 - burnt.size()));
  }
}

struct Fault {
  std::string name;
  std::vector<std::string> arguments;  // "@x" is a file in the test's directory
  std::string input;
  // The expected exit code: the system's errno for a file that fails, or 100 when a read finds the
  // end of its input.
  int code;
};

class BinaryFaultTest : public BinaryJobTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(BinaryFaultTest, EndsWithTheReportAndTheOsNumberAndRestoresTheHook) {
  mkdir(dir.File("folder").c_str(), 0755);
  WriteWholeFile(image, Pattern(40));
  // Without programming voltage the burn case is sure to reach the error prompt, where its input
  // has run out. The reading cases are not affected by it.
  ProgramRun run = Run(GetParam().arguments, GetParam().input, {}, {"--no-vpp"});
  EXPECT_EQ(run.exitCode, GetParam().code) << run.output << run.errors;
  ScreenModel screen = Seen(run);
  EXPECT_NE(RowWith(screen, ReportStart(GetParam().code)), 0) << run.output;
  EXPECT_NE(run.errors, "");
  std::string trace = ReadWholeFile(dir.File("trace.txt"));
  // The trace's closing line shows the interrupt mask back at its initial B8 and vector 0F at the
  // default handler, so the hook was undone although the run failed.
  EXPECT_NE(trace.find("end mask B8 vector0F default"), std::string::npos)
      << trace.substr(trace.size() > 200 ? trace.size() - 200 : 0);
}

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

// Each target fails in its own way: opening a directory for writing gives EISDIR, and /dev/full
// accepts the open but fails every write with ENOSPC.
INSTANTIATE_TEST_SUITE_P(
    Faults, BinaryFaultTest,
    ::testing::Values(Fault{"Directory", {"1", "0", "L", "@folder", "0", "16"}, "j\n\n", EISDIR},
                      Fault{"DiskFull", {"1", "0", "L", "/dev/full", "0", "16"}, "j\n\n", ENOSPC},
                      // /sys refuses new files even to root
                      Fault{"ReadOnlyPlace", {"1", "0", "L", "/sys/kelvaro-test.bin", "0", "16"}, "\n", EACCES},
                      Fault{"InputEndsAtPrompt", {"1", "0", "B", "@image.bin"}, "\n", 100}),
    [](const auto& info) { return info.param.name; });

TEST_F(BinaryJobTest, AFileThatShrinksBeforeTheBurnEndsAtItsEnd) {
  WriteWholeFile(image, Pattern(40));
  // The file shrinks from 40 to 10 bytes while the program waits at "Enter.". The job still goes
  // by the earlier length, so it burns cells 0 to 9 and fails on fetching the eleventh byte.
  ProgramRun run = Run({"1", "0", "B", image, "0", "1"}, "",
                          {{"Enter.", "\n", 0, [&] { EXPECT_EQ(truncate(image.c_str(), 10), 0); }}});
  EXPECT_EQ(run.exitCode, 100);
  EXPECT_EQ(ReadWholeFile(chip).substr(0, 10), Pattern(10));
  EXPECT_EQ(ReadWholeFile(chip).substr(10, 1), "\xff");
  ScreenModel screen = Seen(run);
  int row = RowWith(screen, "Brenne");
  // The cell number is written before its byte is fetched, so 10 is on the screen although cell 10
  // is still erased.
  EXPECT_EQ(screen.Row(row), "Brenne Speicherzelle 10");
  EXPECT_TRUE(screen.Row(row + 1).starts_with("Runtime error 100 at ")) << screen.Row(row + 1);
}

}  // namespace
