#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The EPROM types the card programs, each by its name and its cells.
struct ChipType {
  std::string_view name;  // as the maker writes it, without the C: "27256"
  uint32_t size;          // cells
};

inline constexpr std::array<ChipType, 6> kChipTypes = {{
    {"2716", 2 * 1024},
    {"2732", 4 * 1024},
    {"2764", 8 * 1024},
    {"27128", 16 * 1024},
    {"27256", 32 * 1024},
    {"27512", 64 * 1024},
}};

// The largest: a 64 KB card's full range.
inline constexpr ChipType kDefaultChipType = kChipTypes.back();

// "2716" to "27512", also with C after the 27 ("27C256", "27c256") and A
// at the end ("2764A").
std::optional<ChipType> FindChipType(std::string_view name);

// The names, one after another: "2716, 2732, ..., 27512", the last joined
// with lastJoin (" or " in a sentence).
std::string ChipTypeNames(std::string_view lastJoin = ", ");
