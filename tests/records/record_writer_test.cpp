/*
 * Compares the writer's lines with literal text for each of the five formats, then checks line
 * lengths at the largest block and the stop one byte beyond it. The limits come from
 * kFormatLimits, shared with the round trip tests. Stops are caught through EndOf, which gives the
 * exit code, while the message is looked for in the fake screen's output.
 */
#include "records/record_writer.h"

#include <gtest/gtest.h>

#include "record_test_support.h"

namespace {

struct LineCase {
  RecordFormat format;
  uint16_t address;
  std::vector<uint8_t> data;
  std::string line;
};

using RecordWriter = RecordTest;

TEST_F(RecordWriter, WritesTheLinesOfEachFormat) {
  // The bytes E0 5A FF 07 add up to 240h, which Elektor writes whole and Tektronix cuts to 40.
  // With count 04 and address bytes C0 and F0 the sum is 3F4h: MOS Technology writes 03F4, Intel
  // the negated low byte, 100h - F4h = 0C. Motorola counts 07, as its count takes in address and
  // checksum, so its sum is 3F7h and the complement of F7 is 08.
  const LineCase cases[] = {
      // The example block at C0F0h.
      {Intel, 0xC0F0, kExampleData, ":04C0F000E05AFF070C"},
      {Elektor, 0xC0F0, kExampleData, "04 C0F0:E0 5A FF 07 0240"},
      {Motorola, 0xC0F0, kExampleData, "S107C0F0E05AFF0708"},
      {MosTechnology, 0xC0F0, kExampleData, ";04C0F0E05AFF0703F4"},
      {Tektronix, 0xC0F0, kExampleData, "/C0F004B4E05AFF0740"},
      // An empty block at 0.
      {Intel, 0, {}, ":0000000000"},
      {Elektor, 0, {}, "00 0000:0000"},
      {Motorola, 0, {}, "S1030000FC"},
      {MosTechnology, 0, {}, ";0000000000"},
      {Tektronix, 0, {}, "/0000000000"},
      // Address FFFFh adds FFh twice.
      {Intel, 0xFFFF, {0x01}, ":01FFFF000100"},
      {Elektor, 0xFFFF, {0x01}, "01 FFFF:01 0001"},
      {Motorola, 0xFFFF, {0x01}, "S104FFFF01FC"},
      {MosTechnology, 0xFFFF, {0x01}, ";01FFFF010200"},
      {Tektronix, 0xFFFF, {0x01}, "/FFFF01FF0101"},
      // An Intel sum of 0 gives 00, never 100.
      {Intel, 0x00FF, {0x00}, ":0100FF000000"},
      // The 16-bit sums keep their carry.
      {Elektor, 0, {0xFF, 0xFF, 0xFF, 0xFF}, "04 0000:FF FF FF FF 03FC"},
      {MosTechnology, 0, {0xFF, 0xFF, 0xFF, 0xFF}, ";040000FFFFFFFF0400"},
      {Tektronix, 0, {0xFF, 0xFF, 0xFF, 0xFF}, "/00000404FFFFFFFFFC"},
  };
  for (const LineCase& c : cases)
    EXPECT_EQ(FormatRecord(c.format, c.address, c.data), c.line) << "format " << int(c.format);
}

TEST_F(RecordWriter, EndRecords) {
  EXPECT_EQ(EndRecord(Intel), ":00000001FF");
  EXPECT_EQ(EndRecord(Elektor), "");
  EXPECT_EQ(EndRecord(Motorola), "S9030000FC");
  EXPECT_EQ(EndRecord(MosTechnology), ";00");
  EXPECT_EQ(EndRecord(Tektronix), "/00000000");
}

TEST_F(RecordWriter, BlocksUpToTheLimitFitInALine) {
  std::mt19937 random(7);
  for (const FormatLimit& limit : kFormatLimits) {
    std::vector<uint8_t> data = RandomBytes(random, limit.maxDataBytes);
    std::string line = FormatRecord(limit.format, 0xFFFF, data);
    // For Intel this is 11 + 2 * 120 = 251 characters, for Elektor 12 + 3 * 80 = 252.
    EXPECT_EQ(line.size(), limit.fixedCharacters + limit.charactersPerByte * data.size())
        << limit.name;
    EXPECT_LE(line.size(), 255u) << limit.name;
  }
}

TEST_F(RecordWriter, OneByteOverTheLimitStops) {
  for (const FormatLimit& limit : kFormatLimits) {
    std::vector<uint8_t> data(limit.maxDataBytes + 1);
    EXPECT_EQ(EndOf([&] { FormatRecord(limit.format, 0, data); }).code, kExitConsistencyStop)
        << limit.name;
  }
  // ConsoleOutput closes the console before it hands out the text, so it is called once, after the
  // last stop.
  EXPECT_NE(ConsoleOutput().find("Runtime error 150"), std::string::npos);
}

TEST_F(RecordWriter, FormatsOtherThanTextFormatsStop) {
  for (RecordFormat format : {Binary, RecordFormat{6}, RecordFormat{255}}) {
    EXPECT_EQ(EndOf([&] { FormatRecord(format, 0, {0x01}); }).code, kExitConsistencyStop);
    EXPECT_EQ(EndOf([&] { EndRecord(format); }).code, kExitConsistencyStop);
  }
}

}  // namespace
