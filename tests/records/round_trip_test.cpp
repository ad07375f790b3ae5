/*
 * Writes blocks and reads them back, first as single records, then as a whole image of 64K cells
 * in records of up to 16 bytes. The seeds are fixed, so a failure comes back on the next run.
 */
#include <gtest/gtest.h>

#include "record_test_support.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace {

using RoundTrip = RecordTest;

// A record without data can look like an end record (MOS Technology at any
// address, Tektronix at 0): then the address is not read back.
void ExpectReadBack(const FormatLimit& limit, uint16_t address, const std::vector<uint8_t>& data) {
  std::string line = FormatRecord(limit.format, address, data);
  // Address and format start out different from what the line holds, so a reader that leaves them
  // alone fails; at FFFFh the start value wraps to 0.
  uint16_t readAddress = static_cast<uint16_t>(address + 1);
  RecordFormat format = limit.format == Intel ? Elektor : Intel;
  std::vector<uint8_t> readData = ParseRecord(line, readAddress, format);
  ASSERT_EQ(format, limit.format) << line;
  ASSERT_EQ(readData, data) << line;
  if (!IsEndRecord(line, format)) {
    ASSERT_EQ(readAddress, address) << line;
  } else {
    ASSERT_TRUE(data.empty()) << line;
  }
}

TEST_F(RoundTrip, RandomBlocksOfEveryFormat) {
  std::mt19937 random(20240611);
  for (const FormatLimit& limit : kFormatLimits) {
    SCOPED_TRACE(limit.name);
    std::uniform_int_distribution<size_t> size(0, limit.maxDataBytes);
    std::uniform_int_distribution<unsigned> address(0, 0xFFFF);
    for (int i = 0; i < 2000; ++i) {
      // The first two rounds force the empty and the longest block, which random sizes might miss.
      size_t n = i == 0 ? 0 : i == 1 ? limit.maxDataBytes : size(random);
      ExpectReadBack(limit, static_cast<uint16_t>(address(random)), RandomBytes(random, n));
    }
    for (uint16_t edge : {0x0000, 0xFFFF}) {
      ExpectReadBack(limit, edge, {});
      ExpectReadBack(limit, edge, RandomBytes(random, limit.maxDataBytes));
    }
  }
}

TEST_F(RoundTrip, WholeFilesAsTheJobsWriteAndReadThem) {
  std::mt19937 random(99);
  for (const FormatLimit& limit : kFormatLimits) {
    SCOPED_TRACE(limit.name);
    std::vector<uint8_t> image = RandomBytes(random, 0x10000);
    std::vector<std::string> lines = WriteRecordLines(limit.format, 0, image, 16, random);
    // Nothing behind the end record is read; an Elektor file has none.
    if (limit.format != Elektor) lines.push_back(FormatRecord(limit.format, 0x1234, {0x55}));
    // For Elektor the closing empty line gives no data and does not count as an end record, so
    // reading stops where the lines do.
    Cells cells = ReadRecordLines(lines, limit.format);
    EXPECT_EQ(cells, CellsOf(0, image));
  }
}

}  // namespace
