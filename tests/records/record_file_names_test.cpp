/*
 * Checks that a file name's format rests on its last ending alone, in either case, so fw.s19.bin
 * is Binary, and that an ending with nothing before it, as in .s19, counts for nothing.
 */
#include "records/record_file_names.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordFileNamesTest, TheEndingNamesTheFormatInEitherCase) {
  const struct {
    const char* name;
    RecordFormat format;
  } cases[] = {
      {"fw.s19", Motorola}, {"fw.S28", Motorola}, {"dir/fw.s37", Motorola}, {"fw.srec", Motorola},
      {"fw.MOT", Motorola}, {"fw.ihx", Intel},    {"fw.iHex", Intel},       {"fw.tek", Tektronix},
      // kelvaro's own ending, other endings, and an ending alone.
      {"fw.HEX", Binary},   {"fw.bin", Binary},   {"fw.s19.bin", Binary},   {"fw.s1", Binary},
      {"s19", Binary},      {".s19", Binary},     {"", Binary},
  };
  for (const auto& c : cases) EXPECT_EQ(int{FormatCommonlyNamed(c.name)}, int{c.format}) << c.name;
}

}  // namespace
