// A burn's or verify's file whose name makes it an image but whose first line
// is a record: refused before the dialogue, naming the format it holds and
// the link that burns it; an image that only looks like records is burnt.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "bench_job_fixture.h"
#include "sim_run.h"
#include "stream_writer.h"
#include "texts/exit_codes.h"

namespace {

const std::string kRefusedLine = "Hex-Datei, deren Name nicht auf .HEX endet.";

struct ImageCase {
  const char* name;
  std::string fileName;  // in the test's directory
  std::string bytes;
  // What the note says of the file after its name and before the advice;
  // empty: the bytes are burnt as an image.
  std::string holds;
  std::string advice = "";  // the link, after "such as a link to it "
};

void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }

class RecordsInImageTest : public BenchJobTest {
 protected:
  RecordsInImageTest() { tracing = false; }
};

class RecordsInImageFileTest : public RecordsInImageTest, public ::testing::WithParamInterface<ImageCase> {};

std::string Refused(const std::string& name, const std::string& holds, const std::string& advice) {
  return "kelvaro: refused: " + name + " holds " + holds +
         " (its first line is one), and a name that does not end in .HEX makes it a binary image: a burn "
         "or a verify reads records from a file whose name ends in .HEX" + advice + "; nothing was done\n";
}

TEST_P(RecordsInImageFileTest, IsRefusedBeforeTheDialogueOrBurntAsAnImage) {
  const ImageCase& c = GetParam();
  mkdir(dir.File("sub").c_str(), 0755);
  const std::string file = dir.File(c.fileName);
  WriteWholeFile(file, c.bytes);
  for (const char* job : {"B", "V"}) {
    SCOPED_TRACE(job);
    std::remove(chip.c_str());
    ProgramRun run = Run({"1", "0", job, file}, "\n");
    std::string expected = Erased(65536);
    if (c.holds.empty()) {
      EXPECT_EQ(run.exitCode, job[0] == 'B' ? kExitDone : kExitDifferenceFound) << run.output << run.errors;
      if (job[0] == 'B') expected.replace(0, c.bytes.size(), c.bytes);
    } else {
      EXPECT_EQ(run.exitCode, kExitRefused) << run.output;
      std::string advice = c.advice;
      for (size_t at; (at = advice.find('@')) != std::string::npos;) advice.replace(at, 1, dir.File(""));
      EXPECT_EQ(run.errors, Refused(file, c.holds, ", such as a link to it (ln -s " + advice + ")"));
      EXPECT_EQ(RowWith(Seen(run), "Enter"), 0) << run.output;
      EXPECT_EQ(Seen(run).Rows().back(), kRefusedLine) << run.output;
    }
    EXPECT_EQ(ReadWholeFile(chip), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecordsInImageFileTest,
    ::testing::Values(
        ImageCase{"MotorolaHeader", "fw.s19", Line("S00600004844521B") + Line("S107123401020304A8"),
                  "Motorola records", "fw.s19 @fw.HEX"},
        ImageCase{"IntelInASubdirectory", "sub/my fw.ihx", ":0412340001020304AC\n:00000001FF\n", "Intel records",
                  "'my fw.ihx' '@sub/my fw.HEX'"},
        ImageCase{"ElektorWithoutAnEnding", "rom", Line("04 C0F0:E0 5A FF 07 0240"), "Elektor records",
                  "rom @rom.HEX"},
        ImageCase{"MosTechnologyCrEnded", "rom.bin", ";04C0F0E05AFF0703F4\r;0000000000", "MOS Technology records",
                  "rom.bin @rom.HEX"},
        ImageCase{"TektronixEndAlone", "t.tek", "/01000001", "Tektronix records", "t.tek @t.HEX"},
        // A checksum one off, a record of no format kelvaro reads, a record
        // after the first line: an image that only looks like records.
        ImageCase{"WrongChecksum", "fw.s19", Line("S107123401020304A9"), ""},
        ImageCase{"ExtendedTektronix", "fw.tek", Line("%0781010"), ""},
        ImageCase{"RecordOnTheSecondLine", "a.bin", std::string("\x00\x01\n", 3) + Line(":00000001FF"), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe is looked at from the bytes read whole before the job; no link
// can be made for it.
TEST_F(RecordsInImageTest, APipeIsRefusedWithoutALink) {
  StreamWriter writer(Line("S107123401020304A8"));
  ProgramRun run = Run({"1", "0", "B", writer.Name()});
  EXPECT_EQ(run.exitCode, kExitRefused) << run.output;
  EXPECT_EQ(run.errors, Refused(writer.Name(), "Motorola records", ""));
  EXPECT_EQ(ReadWholeFile(chip), Erased(65536));
}

}  // namespace
