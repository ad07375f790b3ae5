#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ChipType {
  std::string name;  // as the maker writes it, without the C: "27256"
  uint32_t size;     // cells
};

// "2716" to "27512", also with C after the 27 ("27C256", "27c256").
std::optional<ChipType> FindChipType(std::string_view name);
std::string ChipTypeNames();
