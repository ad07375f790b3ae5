/*
 * Checks how a chip file is opened and kept up to date, each case in a temporary directory of its
 * own. The first cases compare both the cells that Open returns and the bytes on disk; the
 * refusals compare the whole message. The last case joins the file to an Eprom and follows its
 * pulses to the disk.
 */
#include "workbench/chip_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/chip_bytes.h"
#include "support/run_program.h"
#include "test_helpers.h"
#include "workbench/eprom.h"

namespace {

TEST(ChipFile, AMissingFileIsCreatedErased) {
  TempDir directory;
  std::string name = directory.File("chip.bin");
  ChipFile file;
  std::vector<uint8_t> cells = file.Open(name, 2048, "2716");
  EXPECT_EQ(cells, std::vector<uint8_t>(2048, 0xFF));
  EXPECT_EQ(ReadWholeFile(name), Erased(2048));
}

TEST(ChipFile, AShorterFileIsFilledUpWithFF) {
  TempDir directory;
  std::string name = directory.File("chip.bin");
  // The length is given because the last byte is zero, where a plain C string would end.
  WriteWholeFile(name, std::string("\x01\x02\x00", 3));
  ChipFile file;
  std::vector<uint8_t> cells = file.Open(name, 2048, "2716");
  ASSERT_EQ(cells.size(), 2048u);
  EXPECT_EQ(cells[0], 0x01);
  EXPECT_EQ(cells[2], 0x00);
  EXPECT_EQ(cells[3], 0xFF);
  EXPECT_EQ(ReadWholeFile(name), std::string("\x01\x02\x00", 3) + Erased(2045));
}

TEST(ChipFile, AFileOfTheChipsSizeIsTakenAsItIs) {
  TempDir directory;
  std::string name = directory.File("chip.bin");
  std::string content(4096, '\x5A');
  WriteWholeFile(name, content);
  ChipFile file;
  EXPECT_EQ(file.Open(name, 4096, "2732"), std::vector<uint8_t>(4096, 0x5A));
  EXPECT_EQ(ReadWholeFile(name), content);
}

TEST(ChipFile, ALongerFileIsRefusedAndLeftAlone) {
  TempDir directory;
  std::string name = directory.File("chip.bin");
  // One byte over the size is enough to be refused.
  WriteWholeFile(name, std::string(2049, '\0'));
  ChipFile file;
  EXPECT_EQ(RefusalOf([&] { file.Open(name, 2048, "2716"); }),
            "kelvaro-sim: --chip " + name + ": 2049 bytes, more than the 2716's 2048 cells\n");
  EXPECT_EQ(ReadWholeFile(name), std::string(2049, '\0'));
}

TEST(ChipFile, AFileThatCannotBeHadIsRefused) {
  TempDir directory;
  ChipFile directoryAsChip;
  EXPECT_EQ(RefusalOf([&] { directoryAsChip.Open(directory.path(), 2048, "2716"); }),
            "kelvaro-sim: --chip " + directory.path() + ": Is a directory\n");
  ChipFile missingDirectory;
  // Open creates a missing file, but not a missing directory on the way to it.
  std::string name = directory.File("no/chip.bin");
  EXPECT_EQ(RefusalOf([&] { missingDirectory.Open(name, 2048, "2716"); }),
            "kelvaro-sim: --chip " + name + ": No such file or directory\n");
}

TEST(ChipFile, EachProgrammedCellReachesTheFileAtOnce) {
  TempDir directory;
  std::string name = directory.File("chip.bin");
  ChipFile file;
  Eprom eprom(2048, 1000);
  eprom.KeepIn(file, file.Open(name, 2048, "2716"));
  eprom.Pulse(0x0803, 0xA5, 1000);  // cell 3
  std::string expected = Erased(2048);
  expected[3] = '\xA5';
  // The file is read while the ChipFile is still open, so the byte has to be there without waiting
  // for a close.
  EXPECT_EQ(ReadWholeFile(name), expected);
  eprom.Pulse(0x0003, 0x0F, 1000);
  // A pulse only clears bits: A5h & 0Fh leaves 05h.
  expected[3] = '\x05';
  EXPECT_EQ(ReadWholeFile(name), expected);
}

}  // namespace
