// Our files against two other tools' readers and writers: srecord's srec_cat
// and binutils' objcopy. What we write they read into the same bytes; what
// they write we read into the same bytes.
#include <gtest/gtest.h>

#include "record_test_support.h"
#include "records/record_reader.h"
#include "support/peer_tools.h"

namespace {

// The regions of cells the comparisons use: the first cell, the middle and
// the last cells up to FFFFh.
struct Region {
  uint16_t start;
  size_t size;
};
constexpr Region kRegions[] = {{0x0000, 300}, {0xC0F0, 2000}, {0xF000, 0x1000}};

// "srec_cat_Intel" and so on.
template <class Peer>
std::string TestName(const Peer& peer) {
  return std::string(peer.tool) + "_" + FormatName(peer.format);
}

struct ToPeer {
  const char* tool;
  RecordFormat format;
  size_t maxRecord;
  // IN is our file, OUT the binary image; srec_cat places each byte at its
  // address, objcopy starts with the lowest.
  const char* command;
  bool imageFromZero;
};

void PrintTo(const ToPeer& peer, std::ostream* out) { *out << TestName(peer); }

class PeerReadsOurFiles : public RecordTest, public testing::WithParamInterface<ToPeer> {};

TEST_P(PeerReadsOurFiles, IntoTheSameBytes) {
  const ToPeer& peer = GetParam();
  SKIP_WITHOUT(std::string(peer.tool));
  TempDir dir;
  std::mt19937 random(peer.format * 31 + peer.imageFromZero);
  for (const Region& region : kRegions) {
    SCOPED_TRACE(PeerAddress(region.start));
    std::vector<uint8_t> bytes = RandomBytes(random, region.size);
    std::vector<std::string> lines =
        WriteRecordLines(peer.format, region.start, bytes, peer.maxRecord, random);
    // srec_cat takes the empty line that closes an Elektor file for a broken
    // record, so it gets the record lines only.
    if (lines.back().empty()) lines.pop_back();
    std::string file;
    for (const std::string& line : lines) file += line + "\r\n";
    WriteWholeFile(dir.File("ours.txt"), file);
    std::string command = Replace(Replace(peer.command, "IN", dir.File("ours.txt")), "OUT",
                                  dir.File("image.bin"));
    ASSERT_TRUE(RunTool(command, dir));
    std::string image = ReadWholeFile(dir.File("image.bin"));
    if (peer.imageFromZero) {
      ASSERT_EQ(image.size(), region.start + region.size);
      image.erase(0, region.start);
    }
    EXPECT_EQ(image, std::string(bytes.begin(), bytes.end()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, PeerReadsOurFiles,
    testing::Values(
        ToPeer{"srec_cat", Intel, 120, "srec_cat IN -Intel -o OUT -Binary", true},
        ToPeer{"objcopy", Intel, 120, "objcopy -I ihex -O binary IN OUT", false},
        ToPeer{"srec_cat", Elektor, 80, "srec_cat IN -Elektor_Monitor52 -o OUT -Binary", true},
        ToPeer{"srec_cat", Motorola, 121, "srec_cat IN -Motorola -o OUT -Binary", true},
        ToPeer{"objcopy", Motorola, 121, "objcopy -I srec -O binary IN OUT", false},
        ToPeer{"srec_cat", MosTechnology, 121, "srec_cat IN -MOS_Technologies -o OUT -Binary",
               true},
        // srec_cat's Tektronix checksums sum hex digits, ours sum bytes:
        // only the data are compared.
        ToPeer{"srec_cat", Tektronix, 121,
               "srec_cat IN -Tektronix -IGnore_Checksums -o OUT -Binary", true}),
    [](const testing::TestParamInfo<ToPeer>& info) { return TestName(info.param); });

struct FromPeer {
  const char* tool;
  RecordFormat format;
  // IN is a binary image, OUT the record file, START the region's first
  // address, SIZE the peer's record length.
  const char* command;
  std::vector<int> recordSizes;
};

void PrintTo(const FromPeer& peer, std::ostream* out) { *out << TestName(peer); }

class WeReadPeerFiles : public RecordTest, public testing::WithParamInterface<FromPeer> {};

TEST_P(WeReadPeerFiles, IntoTheSameBytes) {
  const FromPeer& peer = GetParam();
  SKIP_WITHOUT(std::string(peer.tool));
  TempDir dir;
  std::mt19937 random(peer.format * 17);
  for (const Region& region : kRegions) {
    for (int size : peer.recordSizes) {
      SCOPED_TRACE(PeerAddress(region.start) + " records of " + std::to_string(size));
      std::vector<uint8_t> bytes = RandomBytes(random, region.size);
      WriteWholeFile(dir.File("image.bin"), std::string(bytes.begin(), bytes.end()));
      std::string command = peer.command;
      command = Replace(command, "IN", dir.File("image.bin"));
      command = Replace(command, "OUT", dir.File("theirs.txt"));
      command = Replace(command, "START", PeerAddress(region.start));
      command = Replace(command, "SIZE", std::to_string(size));
      ASSERT_TRUE(RunTool(command, dir));
      std::vector<std::string> lines = ReadLines(dir.File("theirs.txt"));
      EXPECT_EQ(ReadRecordLines(lines, peer.format), CellsOf(region.start, bytes));
    }
  }
}

// The longest records srec_cat may write within a line of 255 characters.
INSTANTIATE_TEST_SUITE_P(
    Tools, WeReadPeerFiles,
    testing::Values(
        FromPeer{"srec_cat", Intel,
                 "srec_cat IN -Binary -offset START -o OUT -Intel -Address_Length 2 "
                 "-Output_Block_Size SIZE",
                 {1, 16, 122}},
        FromPeer{"objcopy", Intel, "objcopy -I binary -O ihex --change-addresses START IN OUT",
                 {16}},
        FromPeer{"srec_cat", Elektor,
                 "srec_cat IN -Binary -offset START -o OUT -Elektor_Monitor52 "
                 "-Output_Block_Size SIZE",
                 {1, 16, 81}},
        FromPeer{"srec_cat", Motorola,
                 "srec_cat IN -Binary -offset START -o OUT -Motorola -Address_Length 2 "
                 "-Output_Block_Size SIZE",
                 {1, 16, 122}},
        FromPeer{"objcopy", Motorola,
                 "objcopy -I binary -O srec --change-addresses START --srec-len SIZE IN OUT",
                 {16, 122}},
        FromPeer{"srec_cat", MosTechnology,
                 "srec_cat IN -Binary -offset START -o OUT -MOS_Technologies "
                 "-Output_Block_Size SIZE",
                 {1, 16, 122}},
        FromPeer{"srec_cat", Tektronix,
                 "srec_cat IN -Binary -offset START -o OUT -Tektronix -Output_Block_Size SIZE",
                 {1, 16, 122}}),
    [](const testing::TestParamInfo<FromPeer>& info) { return TestName(info.param); });

// srec_cat's own Tektronix checksums are sums of hex digits where this
// system's writer sums bytes: the reader takes them, and still finds the
// fault of a line whose data do not meet them.
using PeerTektronix = RecordTest;

TEST_F(PeerTektronix, SrecCatChecksumsAreTakenAndAChangedDigitIsReported) {
  SKIP_WITHOUT(std::string("srec_cat"));
  TempDir dir;
  WriteWholeFile(dir.File("image.bin"), std::string("\xE0\x5A\xFF\x07", 4));
  ASSERT_TRUE(RunTool("srec_cat '" + dir.File("image.bin") + "' -Binary -offset 0xC0F0 -o '" +
                      dir.File("theirs.txt") + "' -Tektronix",
                  dir));
  std::string line = ReadLines(dir.File("theirs.txt")).at(0);
  EXPECT_EQ(line, "/C0F0041FE05AFF0742");
  RecordReading reading{Tektronix};
  RecordResult record = ReadRecordLine(line, reading);
  EXPECT_EQ(record.data, (std::vector<uint8_t>{0xE0, 0x5A, 0xFF, 0x07}));
  EXPECT_EQ(record.address, 0xC0F0);
  line[10] = '1';  // E0h becomes E1h
  EXPECT_EQ(ReadRecordLine(line, reading).fault, LineFault::Checksum);
}

}  // namespace
