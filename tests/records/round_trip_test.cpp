#include <gtest/gtest.h>

#include "record_test_support.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace {

using RoundTrip = RecordTest;

// A record without data can be an end record (MOS Technology and
// Tektronix at any address): then the address is not read back. One whose
// cells would pass FFFFh is a fault, read back as none.
void ExpectReadBack(const FormatLimit& limit, uint16_t address, const std::vector<uint8_t>& data) {
  std::string line = FormatRecord(limit.format, address, data);
  RecordReading reading{limit.format == Intel ? Elektor : Intel};
  RecordResult record = ReadRecordLine(line, reading);
  if (!data.empty() && address + data.size() - 1 > 0xFFFF) {
    ASSERT_EQ(record.kind, LineKind::Fault) << line;
    ASSERT_EQ(record.fault, LineFault::PastLastCell) << line;
    return;
  }
  ASSERT_EQ(reading.format, limit.format) << line;
  ASSERT_EQ(record.data, data) << line;
  if (record.kind == LineKind::Data) {
    ASSERT_EQ(record.address, address) << line;
  } else {
    ASSERT_EQ(record.kind, LineKind::End) << line;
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
