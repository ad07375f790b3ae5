#pragma once
#include <cstdint>
#include <vector>

#include "jobs/compared_cells.h"

// A data line, D0 to D7, that reads the same level in every cell compared,
// where the file wants the other level in some.
struct StuckDataLine {
  int bit;
  int level;  // 0 or 1
  int32_t cellsAgainst;  // the cells where the file wants the other level
};

// What the pattern of a verify's differences points at: stuck data lines,
// and address lines A0 to A15 that do not reach the chip, so that cells
// 2^k apart read alike where the file's differ.
struct VerifyDiagnosis {
  std::vector<StuckDataLine> dataLines;
  std::vector<int> addressLines;
};

VerifyDiagnosis DiagnoseVerify(const ComparedCells& cells);
