#include "jobs/verify_diagnosis.h"

#include "jobs/job_settings.h"

namespace {

constexpr int kCells = kLastCell + 1;
constexpr int kDataBits = 8;
constexpr int kAddressBits = 16;

int BitOf(uint8_t byte, int bit) { return byte >> bit & 1; }

// A bit that reads one level in every cell the chip gave, where the file
// wants the other level in some of them.
std::vector<StuckDataLine> ConstantBits(const ComparedCells& cells) {
  std::vector<StuckDataLine> stuck;
  for (int bit = 0; bit < kDataBits; ++bit) {
    int level = -1;
    int32_t against = 0;
    bool holds = true;
    for (int c = 0; c < kCells && holds; ++c) {
      auto cell = static_cast<uint16_t>(c);
      if (!cells.Has(cell)) continue;
      int held = BitOf(cells.Held(cell), bit);
      if (level < 0) level = held;
      holds = held == level;
      if (BitOf(cells.Expected(cell), bit) != level) ++against;
    }
    if (holds && against > 0) stuck.push_back({bit, level, against});
  }
  return stuck;
}

// Such bits are stuck data lines where they explain every difference: each
// cell reads as the file's byte with those bits at their levels.
std::vector<StuckDataLine> StuckDataLines(const ComparedCells& cells) {
  std::vector<StuckDataLine> stuck = ConstantBits(cells);
  uint8_t mask = 0, levels = 0;
  for (const StuckDataLine& line : stuck) {
    mask = static_cast<uint8_t>(mask | 1 << line.bit);
    levels = static_cast<uint8_t>(levels | line.level << line.bit);
  }
  for (int c = 0; c < kCells && !stuck.empty(); ++c) {
    auto cell = static_cast<uint16_t>(c);
    if (cells.Has(cell) && cells.Held(cell) != ((cells.Expected(cell) & ~mask) | levels)) stuck.clear();
  }
  return stuck;
}

// Address line k does not reach the chip: each cell reads as its partner
// 2^k away, both compared, and every differing cell is one of a pair that
// the file gives different bytes.
bool AddressLineLost(const ComparedCells& cells, int line) {
  const int step = 1 << line;
  bool fileDiffers = false;
  for (int c = 0; c < kCells; ++c) {
    auto cell = static_cast<uint16_t>(c);
    if (!cells.Has(cell)) continue;
    auto partner = static_cast<uint16_t>(c ^ step);
    bool paired = cells.Has(partner);
    if (cells.Differs(cell) && (!paired || cells.Expected(cell) == cells.Expected(partner))) return false;
    if (!paired) continue;
    if (cells.Held(cell) != cells.Held(partner)) return false;
    fileDiffers = fileDiffers || cells.Expected(cell) != cells.Expected(partner);
  }
  return fileDiffers;
}

// A chip that reads one byte in every cell (erased, or a bus that nothing
// drives) has every line stuck and repeats at every distance: no case of
// one line.
bool ReadsOneByte(const ComparedCells& cells) {
  int first = -1;
  for (int c = 0; c < kCells; ++c) {
    auto cell = static_cast<uint16_t>(c);
    if (!cells.Has(cell)) continue;
    if (first < 0) first = cells.Held(cell);
    if (cells.Held(cell) != first) return false;
  }
  return true;
}

std::vector<int> LostAddressLines(const ComparedCells& cells) {
  std::vector<int> lost;
  for (int line = 0; line < kAddressBits; ++line)
    if (AddressLineLost(cells, line)) lost.push_back(line);
  return lost;
}

}  // namespace

VerifyDiagnosis DiagnoseVerify(const ComparedCells& cells) {
  if (ReadsOneByte(cells)) return {};
  return {StuckDataLines(cells), LostAddressLines(cells)};
}
