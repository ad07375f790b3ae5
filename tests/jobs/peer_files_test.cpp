// Whole runs of the hex jobs against other tools, both ways: srecord's
// srec_cat and binutils' objcopy turn the files that a read writes back into
// the chip's bytes; the files they write, each burnt and then verified on an
// erased chip, reach exactly their cells, with "complete" and exit 0, or are
// refused before the dialogue with their reason and no cell touched.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "bench_job_fixture.h"
#include "sim_run.h"
#include "support/peer_tools.h"
#include "texts/exit_codes.h"

namespace {

std::string Decimal(unsigned value) { return std::to_string(value); }

class HexPeerTest : public BenchJobTest {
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

// Burn and verify jobs: the tools' files.

struct PeerFile {
  std::string name;
  std::string tool;
  // Run in the test's directory: image.bin, the image of size bytes, becomes
  // peer.hex; START is the image's first address.
  std::string command;
  unsigned start;
  unsigned size;
  // srec_cat's Motorola and Tektronix files given no execution start address.
  bool noEndRecord = false;
  // A refused file: the screen's line, and the note between the file's name
  // and "; nothing was done".
  std::string screen = "";
  std::string refusal = "";
};

void PrintTo(const PeerFile& peer, std::ostream* out) { *out << peer.name; }

const std::string kChecksumLine = "CRC-Summe falsch in:";
const std::string kPastFFFFh = ": its cells pass FFFFh, the last cell of a 64 KB EPROM";
const std::string kTooLong =
    ": it is longer than the 255 characters read of a line, and its record does not end within them "
    "(srec_cat -Output_Block_Size=120 writes records that fit)";

struct SrecCatFormat {
  std::string name;
  std::string option;
  bool endRecordOnlyWithStart;
  int firstDataLine;   // the line of the first data record, after srec_cat's header or address record
  bool takesBlock255;  // srec_cat writes a Motorola record of at most 252 data bytes
};

// srec_cat's formats, each with and without an execution start address
// (0, or another), in each block size it writes.
std::vector<PeerFile> SrecCatFiles() {
  const SrecCatFormat formats[] = {
      {"Intel", "-Intel", false, 2, true},
      {"Motorola2", "-Motorola -Address_Length=2", true, 2, false},
      {"Motorola3", "-Motorola -Address_Length=3", true, 2, false},
      {"Motorola4", "-Motorola -Address_Length=4", true, 2, false},
      {"MosTechnology", "-MOS_Technologies", false, 1, true},
      {"Tektronix", "-Tektronix", true, 1, true},
  };
  const struct {
    std::string name;
    std::string option;
  } starts[] = {{"NoStart", ""}, {"Start0", " -Execution_Start_Address=0"}, {"Start100h", " -Execution_Start_Address=0x100"}};
  std::vector<PeerFile> files;
  for (const SrecCatFormat& format : formats) {
    for (const auto& start : starts) {
      for (unsigned block : {16u, 32u, 255u}) {
        if (block == 255 && !format.takesBlock255) continue;
        PeerFile file{"srec_cat_" + format.name + "_" + start.name + "_Block" + std::to_string(block), "srec_cat",
                      "srec_cat image.bin -Binary -offset START -o peer.hex " + format.option + start.option +
                          " -Output_Block_Size=" + std::to_string(block),
                      0x1234, 700, format.endRecordOnlyWithStart && start.option.empty()};
        if (block == 255) {
          file.screen = kChecksumLine;
          file.refusal = " line " + std::to_string(format.firstDataLine) + kTooLong;
        }
        files.push_back(file);
      }
    }
  }
  return files;
}

std::vector<PeerFile> PeerFiles() {
  std::vector<PeerFile> files = SrecCatFiles();
  const std::string kNoData = "Keine Daten in der Datei.";
  const std::vector<PeerFile> others = {
      // Up to the last cell, from the first cells, and past FFFFh.
      {"srec_cat_Intel_ToTheLastCell", "srec_cat",
       "srec_cat image.bin -Binary -offset START -o peer.hex -Intel -Address_Length 2", 0xFD00, 0x300},
      {"srec_cat_Motorola_ToTheLastCell", "srec_cat",
       "srec_cat image.bin -Binary -offset START -o peer.hex -Motorola -Address_Length 2", 0xFE11, 0x10000 - 0xFE11,
       true},
      {"srec_cat_Tektronix_ToTheLastCell", "srec_cat", "srec_cat image.bin -Binary -offset START -o peer.hex -Tektronix",
       0xFE00, 0x200, true},
      {"srec_cat_Elektor", "srec_cat", "srec_cat image.bin -Binary -offset START -o peer.hex -Elektor_Monitor52",
       0x4000, 500},
      {"srec_cat_MosTechnology_FromCell0", "srec_cat",
       "srec_cat image.bin -Binary -offset START -o peer.hex -MOS_Technologies", 0, 300},
      // An address record, eight lines of 32 bytes up to FFFFh, then an
      // extended address record of 1 before the next.
      {"srec_cat_Intel_PastFFFFh", "srec_cat", "srec_cat image.bin -Binary -offset START -o peer.hex -Intel", 0xFF00,
       0x200, false, "Adresse über FFFFh in:", " line 11" + kPastFFFFh},
      {"srec_cat_Motorola3_Above10000h", "srec_cat",
       "srec_cat image.bin -Binary -offset START -o peer.hex -Motorola -Address_Length=3", 0x10000, 16, true,
       "Adresse über FFFFh in:", " line 2" + kPastFFFFh},
      // objcopy: a start address record (Intel 03, an S9 with its address),
      // S2 records above FFFFh, symbols before the records.
      {"objcopy_ihex", "objcopy", "objcopy -I binary -O ihex --change-addresses START image.bin peer.hex", 0x0801,
       999},
      {"objcopy_srec", "objcopy", "objcopy -I binary -O srec --change-addresses START image.bin peer.hex", 0x1234,
       700},
      {"objcopy_symbolsrec", "objcopy",
       "objcopy -I binary -O symbolsrec --change-addresses START image.bin peer.hex", 0x8000, 0x8000},
      {"objcopy_ihex_Above10000h", "objcopy",
       "objcopy -I binary -O ihex --change-addresses START image.bin peer.hex", 0x12340, 40, false,
       "Adresse über FFFFh in:", " line 2" + kPastFFFFh},
      {"objcopy_srec_Above10000h", "objcopy",
       "objcopy -I binary -O srec --change-addresses START image.bin peer.hex", 0x12340, 40, false,
       "Adresse über FFFFh in:", " line 2" + kPastFFFFh},
      {"objcopy_tekhex", "objcopy", "objcopy -I binary -O tekhex --change-addresses START image.bin peer.hex",
       0x1234, 700, false, kNoData,
       " holds extended Tektronix records (%), which kelvaro does not read (objcopy -O ihex or -O srec writes "
       "records it reads)"},
  };
  files.insert(files.end(), others.begin(), others.end());
  return files;
}

class PeerFileTest : public HexPeerTest, public ::testing::WithParamInterface<PeerFile> {};

TEST_P(PeerFileTest, BurnsAndVerifiesToExactlyItsCellsOrIsRefusedBeforeTheDialogue) {
  const PeerFile& peer = GetParam();
  SKIP_WITHOUT(peer.tool);
  std::string image = Pattern(peer.size, peer.start % 251 + peer.size);
  WriteWholeFile(dir.File("image.bin"), image);
  ASSERT_TRUE(RunTool(Replace(peer.command, "START", PeerAddress(peer.start)), dir));
  std::string expected = Erased(65536);
  if (peer.refusal.empty()) expected.replace(peer.start, peer.size, image);
  std::string remark = peer.noEndRecord && peer.refusal.empty()
                           ? "kelvaro: " + peerHex +
                                 ": it has no end record, and every line of it was read (srec_cat writes an end "
                                 "record only when given an execution start address, e.g. "
                                 "-Execution_Start_Address=0)\n"
                           : "";
  const struct {
    std::vector<std::string> arguments;  // a burn with 1 ms per cell
    std::string verdict;
    std::string row;
  } jobs[] = {
      {{"1", "0", "B", peerHex, "1"}, "burn complete: " + Decimal(peer.size) + " cells burnt and verified", "Brenne"},
      {{"1", "0", "V", peerHex}, "verify complete: all " + Decimal(peer.size) + " cells equal", "Vergleiche"},
  };
  for (const auto& job : jobs) {
    SCOPED_TRACE(job.row);
    ProgramRun run = Run(job.arguments);
    if (peer.refusal.empty()) {
      EXPECT_EQ(run.exitCode, kExitDone) << run.output << run.errors;
      EXPECT_EQ(run.errors, "kelvaro: " + job.verdict + "\n" + remark);
      EXPECT_EQ(JobRow(run, job.row), job.row + " Speicherzelle " + Decimal(peer.start + peer.size - 1) + ", fertig.");
    } else {
      EXPECT_EQ(run.exitCode, kExitRefused) << run.output;
      EXPECT_EQ(run.errors, "kelvaro: refused: " + peerHex + peer.refusal + "; nothing was done\n");
      EXPECT_EQ(RowWith(Seen(run), "Enter"), 0) << run.output;
      EXPECT_NE(RowWith(Seen(run), peer.screen), 0) << run.output;
    }
    EXPECT_EQ(ReadWholeFile(chip), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, PeerFileTest, ::testing::ValuesIn(PeerFiles()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
