// kelvaro-sim as a whole: its options before the program's own command line.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/dialogue_lines.h"
#include "support/run_program.h"
#include "support/text_lines.h"
#include "support/verdict_lines.h"
#include "texts/exit_codes.h"

namespace {

using Words = std::vector<std::string>;

// Each run must end before the program's job starts. The checks are code 2, one line on stderr,
// nothing on stdout and no a.bin, the file that the job would have created.
TEST(KelvaroSim, RefusedOptionsEndWithCode2BeforeTheProgramRuns) {
  TempDir dir;
  // 2049 bytes is one more than the 2716's 2048 cells, the smallest file that is too long for that
  // chip.
  WriteWholeFile(dir.File("long.bin"), std::string(2049, '\xFF'));
  const struct {
    Words options;
    std::string line;
  } cases[] = {
      {{"--bogus"}, "kelvaro-sim: unknown option --bogus\n"},
      {{"--slot", "16"}, "kelvaro-sim: --slot 16: not a slot 0 to 15\n"},
      {{"--type", "2716", "--chip", dir.File("long.bin")},
       "kelvaro-sim: --chip " + dir.File("long.bin") +
           ": 2049 bytes, more than the 2716's 2048 cells\n"},
      {{"--trace", dir.File("no/t")},
       "kelvaro-sim: --trace " + dir.File("no/t") + ": No such file or directory\n"},
      {{"--vcd", dir.File("no/v")},
       "kelvaro-sim: --vcd " + dir.File("no/v") + ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    Words arguments = c.options;
    // A complete read job of one cell follows the options under test, so a run that ends with code
    // 2 can only owe it to the option.
    arguments.insert(arguments.end(), {"1", "0", "L", dir.File("a.bin"), "0", "1"});
    ProgramRun run = RunWithPipes(Sim(arguments), "\n");
    EXPECT_EQ(run.exitCode, 2) << c.line;
    EXPECT_EQ(BesideTheVerdict(run.errors), c.line);
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.bin")));
  }
}

// /dev/full can be opened but fails each write with ENOSPC. The option therefore passes the checks
// made at the start, and the failure shows only once the run writes its trace or dump.
TEST(KelvaroSim, ATraceOrPinDumpThatCannotBeWrittenIsToldAndLeavesTheExitCodeAlone) {
  const struct {
    const char* option;
    std::string line;
  } cases[] = {
      {"--trace", "kelvaro-sim: --trace /dev/full: the trace is incomplete\n"},
      {"--vcd", "kelvaro-sim: --vcd /dev/full: the dump is incomplete\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ProgramRun run = RunWithPipes(Sim({c.option, "/dev/full", "1", "0", "L", dir.File("a.bin"), "0", "4"}), "\n");
    EXPECT_EQ(run.exitCode, 0) << c.option;
    EXPECT_EQ(BesideTheVerdict(run.errors), c.line);
    // The job is still done in full: with no --chip the four cells are those of an erased chip and
    // read FFh.
    EXPECT_EQ(ReadWholeFile(dir.File("a.bin")), std::string(4, '\xFF'));
  }
}

// Under the shell's file size limit (ulimit -f, in blocks of 512 bytes) the
// workbench's own files fail like any file, with their number and one line,
// never by the signal of the limit: a chip file cannot be made erased, a
// trace or a pin dump is told as incomplete beside the run's own code.
TEST(KelvaroSim, ItsOwnFilesAtTheSizeLimitEndWithTheErrorNotTheSignal) {
  // The expected text comes from strerror, so it follows the wording of the C library in use.
  const std::string tooLarge = std::strerror(EFBIG);
  const struct {
    const char* option;
    // One block, 512 bytes, is enough for the job's 16-byte a.bin but not for a chip file of 65536
    // cells, so only the option's own file hits the limit. The help gets 0 blocks because its text
    // might fit into a block.
    int blocks;
    int code;
    std::string line;  // {file} stands for the option's file
  } cases[] = {
      {"--chip", 1, EFBIG, "kelvaro-sim: --chip {file}: write: " + tooLarge + "\n"},
      {"--trace", 1, 0, "kelvaro-sim: --trace {file}: the trace is incomplete\n"},
      {"--vcd", 1, 0, "kelvaro-sim: --vcd {file}: the dump is incomplete\n"},
      {"--help", 0, EFBIG, "kelvaro-sim: standard output: " + tooLarge + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    TempDir dir;
    const std::string file = dir.File("own");
    bool help = std::string(c.option) == "--help";  // its output is the file
    // The shell sets the limit and then replaces itself by exec, so the program inherits the limit
    // and its exit code arrives unchanged. The word after the script becomes $0, here the file,
    // and the words after that become "$@". For --help the script sends standard output to "$0";
    // the errors still go to a pipe, which the limit does not touch.
    Words command = {"/bin/sh", "-c",
                     "ulimit -f " + std::to_string(c.blocks) + "; exec \"$@\"" + (help ? " >\"$0\"" : ""),
                     file};
    Words options = {c.option};
    if (!help) options.insert(options.end(), {file, "1", "0", "L", dir.File("a.bin"), "0", "16"});
    for (const std::string& word : Sim(options)) command.push_back(word);
    ProgramRun run = RunWithPipes(command, "\n");
    EXPECT_EQ(run.exitCode, c.code) << run.errors;
    std::string line = c.line;
    // The placeholder is 6 characters long. The --help line has none, and replace at npos would
    // throw, hence the test.
    if (size_t at = line.find("{file}"); at != std::string::npos) line.replace(at, 6, file);
    EXPECT_EQ(BesideTheVerdict(run.errors), line);
  }
}

TEST(KelvaroSim, AHelpOrVersionThatCannotBeWrittenEndsWithTheErrorNumber) {
  for (std::string option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    // The last "sh" only fills $0. Without it the program's path would be taken as $0 and be lost
    // from "$@".
    Words command = {"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh"};
    for (const std::string& word : Sim({option})) command.push_back(word);
    ProgramRun run = RunWithPipes(command, "");
    EXPECT_EQ(run.exitCode, ENOSPC);
    EXPECT_EQ(run.errors, "kelvaro-sim: standard output: " + std::string(std::strerror(ENOSPC)) + "\n");
  }
}

TEST(KelvaroSim, BurnsIntoTheChipFileAndReadsItBack) {
  TempDir dir;
  std::string image;
  // 7 is odd, so any 256 bytes in a row are all different and a shifted or swapped cell would
  // show. The bytes at i = 36 and i = 292 come out as FFh (36 * 7 + 3 = 255), the value of an
  // erased cell.
  for (int i = 0; i < 300; ++i) image += static_cast<char>(i * 7 + 3);
  WriteWholeFile(dir.File("image.bin"), image);
  // The simulated box and card sit at port 3, slot 11, and both jobs below must name the same
  // pair, or no card would answer.
  Words chip = {"--type", "27C128", "--slot", "11", "--box-port", "3", "--chip", dir.File("chip")};

  Words burn = chip;
  burn.insert(burn.end(), {"--stats", "--trace", dir.File("trace"), "--", "3", "11", "B",
                           dir.File("image.bin"), "256", "2"});
  ProgramRun burnt = RunWithPipes(Sim(burn), "\n");
  EXPECT_EQ(burnt.exitCode, 0);
  std::string cells = ReadWholeFile(dir.File("chip"));
  // This must stop the test when the file is short, because substr past the end throws. The image
  // fills cells 256 to 555 (256 + 300 = 556), and the cells on both sides must still be erased.
  ASSERT_EQ(cells.size(), 16384u);
  EXPECT_EQ(cells.substr(0, 256), std::string(256, '\xFF'));
  EXPECT_EQ(cells.substr(256, 300), image);
  EXPECT_EQ(cells.substr(556), std::string(16384 - 556, '\xFF'));
  // One pulse for each of the 300 bytes, the two FFh bytes included.
  EXPECT_NE(burnt.errors.find("kelvaro-sim: programming pulses 300\n"), std::string::npos);
  EXPECT_NE(burnt.errors.find("kelvaro-sim: cells changed "), std::string::npos);
  std::string last = LastLine(ReadWholeFile(dir.File("trace")));
  EXPECT_TRUE(last.ends_with(" end mask B8 vector0F default")) << last;

  // The second run shares nothing with the first but the chip file, so the bytes it reads back
  // must have come through that file.
  Words read = chip;
  read.insert(read.end(), {"3", "11", "L", dir.File("back.bin"), "256", "300"});
  ProgramRun readBack = RunWithPipes(Sim(read), "\n");
  EXPECT_EQ(readBack.exitCode, 0);
  EXPECT_EQ(BesideTheVerdict(readBack.errors), "");
  EXPECT_EQ(ReadWholeFile(dir.File("back.bin")), image);
}

// The warning depends on the last cell of the job: $700 + 256 ends at 07FFh, the chip's last cell,
// and gives none, while 257 cells reach 0800h. For a burn the length is the file's, 300 bytes
// here. A job that starts past the end is told with its own first cell: 0A00h - 0800h = 0200h.
TEST(KelvaroSim, WarnsWhenTheJobsRangeRunsPastTheChip) {
  TempDir dir;
  WriteWholeFile(dir.File("image.bin"), std::string(300, '\x5A'));
  const std::string wraps =
      "kelvaro-sim: warning: the job reaches cell 0800h, past the 2716's 2048 cells; the addresses wrap "
      "(0800h is cell 0000h)\n";
  const struct {
    Words job;
    std::string errors;
  } cases[] = {
      {{"L", dir.File("edge.bin"), "$700", "256"}, ""},
      {{"L", dir.File("past.bin"), "$700", "257"}, wraps},
      {{"B", dir.File("image.bin"), "$700"}, wraps},
      {{"L", dir.File("beyond.bin"), "$A00", "1"},
       "kelvaro-sim: warning: the job reaches cell 0A00h, past the 2716's 2048 cells; the addresses wrap "
       "(0A00h is cell 0200h)\n"},
  };
  for (const auto& c : cases) {
    // All cases use one chip file, which the burn changes and the checks after the loop read.
    Words arguments = {"--type", "2716", "--chip", dir.File("chip"), "--", "1", "0"};
    arguments.insert(arguments.end(), c.job.begin(), c.job.end());
    ProgramRun run = RunWithPipes(Sim(arguments), "\n");
    EXPECT_EQ(run.exitCode, 0) << c.job[1];
    EXPECT_EQ(BesideTheVerdict(run.errors), c.errors) << c.job[1];
  }
  // the burn's last 44 cells went to the chip's first ones
  std::string cells = ReadWholeFile(dir.File("chip"));
  EXPECT_EQ(cells.substr(0, 44), std::string(44, '\x5A'));
  // The cells between the wrapped bytes and the start of the burn at 700h stay erased.
  EXPECT_EQ(cells.substr(44, 0x700 - 44), std::string(0x700 - 44, '\xFF'));
}

TEST(KelvaroSim, TheBoxOnAnotherPortReadsFF) {
  TempDir dir;
  // The chip is all zeros, so an answer from the box would put 00h into a.bin. FFh can only mean
  // that nothing drove the bus.
  WriteWholeFile(dir.File("chip"), std::string(65536, '\0'));
  ProgramRun run = RunWithPipes(
      Sim({"--chip", dir.File("chip"), "--box-port", "2", "1", "0", "L", dir.File("a.bin"), "0", "4"}),
      "\n");
  EXPECT_EQ(run.exitCode, kExitNoCardAnswers);
  EXPECT_TRUE(run.errors.starts_with("kelvaro: read found no card: 4 cells read FFh")) << run.errors;
  EXPECT_EQ(ReadWholeFile(dir.File("a.bin")), std::string(4, '\xFF'));
}

TEST(KelvaroSim, AKilledRunKeepsWhatItBurnt) {
  TempDir dir;
  WriteWholeFile(dir.File("image.bin"), std::string(2048, '\0'));
  // --real-time makes the pulses take real time, so the kill lands in the middle of the burn and
  // not after its end.
  ProgramRun run = RunWithPipes(
      Sim({"--real-time", "--type", "2716", "--chip", dir.File("chip"), "1", "0", "B",
           dir.File("image.bin"), "0", "5"}),
      "", {{kEnterLine, "\n"}, {"100", "", SIGKILL}});  // progress at cell 100
  // A process ended by a signal is given as 128 plus the signal's number, here 128 + 9 = 137.
  EXPECT_EQ(run.exitCode, 128 + SIGKILL);
  std::string cells = ReadWholeFile(dir.File("chip"));
  ASSERT_EQ(cells.size(), 2048u);
  // SIGKILL cannot be caught, so no code at the end of the run could have saved these cells: each
  // must reach the file during the burn. The last cell, still FFh, shows that the burn was really
  // cut short.
  EXPECT_EQ(cells.substr(0, 100), std::string(100, '\0'));
  EXPECT_EQ(cells.back(), '\xFF');
}

}  // namespace
