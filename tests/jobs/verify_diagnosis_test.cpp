// What a verify's differences point at, on the cells it compared.
#include "jobs/verify_diagnosis.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A file's bytes that vary in every bit and at every distance.
uint8_t FileByte(int cell) { return static_cast<uint8_t>((cell * 2654435761u) >> 11); }

struct DiagnosisCase {
  std::string name;
  int first, count;  // the cells compared
  std::function<uint8_t(int cell)> chip;
  std::vector<std::vector<int>> dataLines;  // {bit, level, cells against}
  std::vector<int> addressLines;
};

int32_t Against(int first, int count, int bit, int level) {
  int32_t against = 0;
  for (int c = first; c < first + count; ++c) against += (FileByte(c) >> bit & 1) != level;
  return against;
}

TEST(VerifyDiagnosisTest, NamesTheLineThePatternPointsAt) {
  const DiagnosisCase cases[] = {
      {"StuckHighD3", 0, 8192, [](int c) { return static_cast<uint8_t>(FileByte(c) | 0x08); },
       {{3, 1, Against(0, 8192, 3, 1)}}, {}},
      {"StuckLowD0", 0x100, 300, [](int c) { return static_cast<uint8_t>(FileByte(c) & 0xFE); },
       {{0, 0, Against(0x100, 300, 0, 0)}}, {}},
      {"TwoStuck", 0, 2048, [](int c) { return static_cast<uint8_t>((FileByte(c) | 0x20) & 0x7F); },
       {{5, 1, Against(0, 2048, 5, 1)}, {7, 0, Against(0, 2048, 7, 0)}}, {}},
      // Cells from 1000h on read as those from 0000h.
      {"LostA12", 0, 8192, [](int c) { return FileByte(c & 0x0FFF); }, {}, {12}},
      // Stuck high: the low half reads as the high one.
      {"A0High", 0x40, 64, [](int c) { return FileByte(c | 1); }, {}, {0}},
      {"LostA15", 0, 65536, [](int c) { return FileByte(c & 0x7FFF); }, {}, {15}},
      // Neither: all equal, one weak cell, an erased chip, no pattern.
      {"AllEqual", 0, 4096, FileByte, {}, {}},
      {"OneWeakCell", 0, 4096, [](int c) { return static_cast<uint8_t>(c == 77 ? 0xFF : FileByte(c)); }, {}, {}},
      {"Erased", 0, 4096, [](int) { return uint8_t{0xFF}; }, {}, {}},
      {"ReadsZero", 0, 4096, [](int) { return uint8_t{0x00}; }, {}, {}},
      {"Scrambled", 0, 4096, [](int c) { return FileByte(c * 7 + 3); }, {}, {}},
      // D7 reads 0 throughout, but cell 5 differs in more than D7: not explained.
      {"ConstantBitThatDoesNotExplain", 0, 4096,
       [](int c) { return static_cast<uint8_t>(c == 5 ? 0x00 : FileByte(c) & 0x7F); }, {}, {}},
  };
  for (const DiagnosisCase& c : cases) {
    SCOPED_TRACE(c.name);
    ComparedCells cells;
    for (int cell = c.first; cell < c.first + c.count; ++cell)
      cells.Add(static_cast<uint16_t>(cell), FileByte(cell), c.chip(cell));
    VerifyDiagnosis diagnosis = DiagnoseVerify(cells);
    std::vector<std::vector<int>> dataLines;
    for (const StuckDataLine& line : diagnosis.dataLines) dataLines.push_back({line.bit, line.level, line.cellsAgainst});
    EXPECT_EQ(dataLines, c.dataLines);
    EXPECT_EQ(diagnosis.addressLines, c.addressLines);
  }
}

// A cell whose partner was not compared proves nothing of the line.
TEST(VerifyDiagnosisTest, ADifferingCellWithoutItsPartnerIsNoRepeat) {
  ComparedCells cells;
  for (int cell = 0; cell < 0x1800; ++cell)
    cells.Add(static_cast<uint16_t>(cell), FileByte(cell), FileByte(cell & 0x0FFF));
  cells.Add(0x1900, 0x12, 0x34);  // 0900h not compared
  EXPECT_TRUE(DiagnoseVerify(cells).addressLines.empty());
}

}  // namespace
