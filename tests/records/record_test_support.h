#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "records/record_format.h"
#include "support/end_of.h"
#include "support/fake_devices.h"
#include "support/fresh_runtime.h"

// A console whose bytes the test can read; the reader's checksum report and
// the consistency stops write to it.
class RecordTest : public testing::Test {
 protected:
  void SetUp() override { ResetRuntimeFor({screen_}); }
  std::string ConsoleOutput() {
    CloseConsole();
    return screen_.output;
  }
  FakeScreen screen_;
};

// Four data bytes for the examples of each format.
inline const std::vector<uint8_t> kExampleData = {0xE0, 0x5A, 0xFF, 0x07};

struct FormatLimit {
  RecordFormat format;
  const char* name;
  size_t maxDataBytes;
  size_t fixedCharacters;    // line length without data
  size_t charactersPerByte;
};

// The writer's limits and line lengths of the five formats.
inline const std::vector<FormatLimit> kFormatLimits = {
    {Intel, "Intel", 120, 11, 2},
    {Elektor, "Elektor", 80, 12, 3},
    {Motorola, "Motorola", 121, 10, 2},
    {MosTechnology, "MosTechnology", 121, 11, 2},
    {Tektronix, "Tektronix", 121, 11, 2},
};

std::string FormatName(RecordFormat format);

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t count);

// Cells by address, as a burn would program them.
using Cells = std::map<uint16_t, uint8_t>;

Cells CellsOf(uint16_t start, const std::vector<uint8_t>& bytes);

// The lines a read job would write for the cells from start on: records of
// random sizes from 1 to maxRecord, then the end record.
std::vector<std::string> WriteRecordLines(RecordFormat format, uint16_t start,
                                          const std::vector<uint8_t>& bytes, size_t maxRecord,
                                          std::mt19937& random);

// Reads lines as the hex burn does, each line through ReadRecordLine up to
// the end record; a fault is a failure of the test.
Cells ReadRecordLines(const std::vector<std::string>& lines, RecordFormat initialFormat);
