// Whole runs of the hex jobs against other tools: srecord's srec_cat and
// binutils' objcopy turn the files that a read writes back into the chip's
// bytes, and the files they write burn into the chip at their addresses.
#include <gtest/gtest.h>

#include <cstdio>

#include "records/record_format.h"
#include "sim_fixture.h"
#include "sim_run.h"
#include "support/peer_tools.h"

namespace {

std::string Decimal(unsigned value) { return std::to_string(value); }

class HexPeerTest : public SimRunTest {
 protected:
  HexPeerTest() { tracing = false; }
  std::string hex = dir.File("ours.hex");
  std::string peerHex = dir.File("peer.hex");
};

// Read jobs: each tool reads our file into exactly the range's bytes.

struct ToPeer {
  const char* name;
  const char* tool;
  RecordFormat format;
  unsigned start;
  unsigned length;
  // Run in the test's directory: ours.hex is our file, image.bin the image
  // it becomes, START the range's first cell.
  const char* command;
  // objcopy's image begins at the lowest address it read: that address comes
  // from its Verilog output, lowest.txt, which opens with it.
  bool fromLowest = false;
};

class PeerReadsOurFile : public HexPeerTest, public ::testing::WithParamInterface<ToPeer> {};

TEST_P(PeerReadsOurFile, IntoTheChipsBytesOfTheRange) {
  const ToPeer& peer = GetParam();
  SKIP_WITHOUT(std::string(peer.tool));
  std::string cells = Pattern(65536, peer.format * 7 + peer.start);
  WriteWholeFile(chip, cells);
  ProgramRun read = Run({"1", "0", "L", hex, Decimal(peer.start), Decimal(peer.length),
                         Decimal(peer.format)});
  ASSERT_EQ(read.exitCode, 0) << read.output << read.errors;
  EXPECT_EQ(JobRow(read, "Lese"),
            "Lese Speicherzelle " + Decimal(peer.start + peer.length - 1) + ", fertig.");

  // srec_cat takes the empty line that closes an Elektor file for a broken
  // record; it gets the file without it.
  std::string file = ReadWholeFile(hex);
  if (peer.format == Elektor) {
    ASSERT_TRUE(file.ends_with("\r\n\r\n"));
    file.resize(file.size() - 2);
    WriteWholeFile(hex, file);
  }
  ASSERT_TRUE(RunTool(Replace(peer.command, "START", PeerAddress(peer.start)), dir));
  EXPECT_EQ(ReadWholeFile(dir.File("image.bin")), cells.substr(peer.start, peer.length));
  if (peer.fromLowest) {
    char opening[16];
    std::snprintf(opening, sizeof opening, "@%08X", peer.start);
    EXPECT_EQ(ReadLines(dir.File("lowest.txt")).at(0), opening);
  }
}

void PrintTo(const ToPeer& peer, std::ostream* out) { *out << peer.name; }

INSTANTIATE_TEST_SUITE_P(
    Tools, PeerReadsOurFile,
    ::testing::Values(
        ToPeer{"srec_cat_Intel", "srec_cat", Intel, 0x1234, 700,
               "srec_cat ours.hex -Intel -offset -START -o image.bin -Binary"},
        ToPeer{"objcopy_Intel_WholeChip", "objcopy", Intel, 0, 65536,
               "objcopy -I ihex -O binary ours.hex image.bin && "
               "objcopy -I ihex -O verilog ours.hex lowest.txt",
               true},
        ToPeer{"srec_cat_Elektor_ToTheLastCell", "srec_cat", Elektor, 0xFD13, 0x10000 - 0xFD13,
               "srec_cat ours.hex -Elektor_Monitor52 -offset -START -o image.bin -Binary"},
        ToPeer{"srec_cat_Motorola_WholeChip", "srec_cat", Motorola, 0, 65536,
               "srec_cat ours.hex -Motorola -o image.bin -Binary"},
        ToPeer{"objcopy_Motorola_ToTheLastCell", "objcopy", Motorola, 0xFEC1, 0x10000 - 0xFEC1,
               "objcopy -I srec -O binary ours.hex image.bin && "
               "objcopy -I srec -O verilog ours.hex lowest.txt",
               true},
        ToPeer{"srec_cat_MosTechnology", "srec_cat", MosTechnology, 0x0801, 999,
               "srec_cat ours.hex -MOS_Technologies -offset -START -o image.bin -Binary"},
        // srec_cat's Tektronix checksums sum hex digits, ours sum bytes:
        // only the data are compared.
        ToPeer{"srec_cat_Tektronix_ToTheLastCell", "srec_cat", Tektronix, 0xFF01, 0x10000 - 0xFF01,
               "srec_cat ours.hex -Tektronix -IGnore_Checksums -offset -START -o image.bin "
               "-Binary"}),
    [](const auto& info) { return std::string(info.param.name); });

// Burn jobs: each tool's file burns its image at its addresses into an erased
// chip and leaves every other cell erased.

struct FromPeer {
  const char* name;
  const char* tool;
  RecordFormat format;
  unsigned start;
  unsigned size;
  // Run in the test's directory: image.bin is the image, peer.hex the
  // tool's file, START the image's first address.
  const char* command;
};

class WeBurnPeerFile : public HexPeerTest, public ::testing::WithParamInterface<FromPeer> {};

TEST_P(WeBurnPeerFile, IntoAnErasedChipAtItsAddresses) {
  const FromPeer& peer = GetParam();
  SKIP_WITHOUT(std::string(peer.tool));
  std::string image = Pattern(peer.size, peer.format * 11 + peer.start);
  WriteWholeFile(dir.File("image.bin"), image);
  ASSERT_TRUE(RunTool(Replace(peer.command, "START", PeerAddress(peer.start)), dir));

  ProgramRun burn = Run({"1", "0", "B", peerHex, "1"});
  ASSERT_EQ(burn.exitCode, 0) << burn.output << burn.errors;
  // With an end record or without (srec_cat writes none without a start
  // address), the tool's file burns whole.
  EXPECT_TRUE(burn.errors.starts_with("kelvaro: burn complete: " + Decimal(peer.size) +
                                      " cells burnt and verified\n")) << burn.errors;
  EXPECT_EQ(JobRow(burn, "Brenne"),
            "Brenne Speicherzelle " + Decimal(peer.start + peer.size - 1) + ", fertig.");
  std::string expected = Erased(65536);
  expected.replace(peer.start, peer.size, image);
  EXPECT_EQ(ReadWholeFile(chip), expected);
}

void PrintTo(const FromPeer& peer, std::ostream* out) { *out << peer.name; }

INSTANTIATE_TEST_SUITE_P(
    Tools, WeBurnPeerFile,
    ::testing::Values(
        // Without -Address_Length 2 srec_cat opens with an extended linear
        // address record, which the burn passes over.
        FromPeer{"srec_cat_Intel_WithAddressRecord", "srec_cat", Intel, 0x1234, 700,
                 "srec_cat image.bin -Binary -offset START -o peer.hex -Intel"},
        FromPeer{"srec_cat_Intel_ToTheLastCell", "srec_cat", Intel, 0xFD00, 0x300,
                 "srec_cat image.bin -Binary -offset START -o peer.hex -Intel -Address_Length 2"},
        // objcopy closes with a start address record of type 03.
        FromPeer{"objcopy_Intel", "objcopy", Intel, 0x0801, 999,
                 "objcopy -I binary -O ihex --change-addresses START image.bin peer.hex"},
        FromPeer{"srec_cat_Elektor", "srec_cat", Elektor, 0x4000, 500,
                 "srec_cat image.bin -Binary -offset START -o peer.hex -Elektor_Monitor52"},
        FromPeer{"srec_cat_Motorola_ToTheLastCell", "srec_cat", Motorola, 0xFE11, 0x10000 - 0xFE11,
                 "srec_cat image.bin -Binary -offset START -o peer.hex -Motorola "
                 "-Address_Length 2"},
        // objcopy writes S1 records for addresses below 10000h, and an S9
        // with the start address that is no end record of ours.
        FromPeer{"objcopy_Motorola", "objcopy", Motorola, 0x1234, 700,
                 "objcopy -I binary -O srec --change-addresses START image.bin peer.hex"},
        FromPeer{"srec_cat_MosTechnology", "srec_cat", MosTechnology, 0x2001, 300,
                 "srec_cat image.bin -Binary -offset START -o peer.hex -MOS_Technologies"},
        FromPeer{"srec_cat_Tektronix_ToTheLastCell", "srec_cat", Tektronix, 0xFE00, 0x200,
                 "srec_cat image.bin -Binary -offset START -o peer.hex -Tektronix"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
