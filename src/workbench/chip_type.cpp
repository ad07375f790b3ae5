/*
 * Looks up chip types in one fixed table of names and cell counts, which also supplies the list of
 * names for messages.
 */
#include "workbench/chip_type.h"

#include <array>

namespace {

const std::array<ChipType, 6> kTypes = {{
    {"2716", 2 * 1024},
    {"2732", 4 * 1024},
    {"2764", 8 * 1024},
    {"27128", 16 * 1024},
    {"27256", 32 * 1024},
    {"27512", 64 * 1024},
}};

// "27C256" -> "27256": the CMOS parts have the same cells.
std::string WithoutCmosMark(std::string_view name) {
  std::string plain(name);
  // Looks only at the third character, so "C27256" stays as it is and finds nothing. The length
  // test keeps plain[2] within the text.
  if (plain.size() > 2 && (plain[2] == 'C' || plain[2] == 'c')) plain.erase(2, 1);
  return plain;
}

}  // namespace

std::optional<ChipType> FindChipType(std::string_view name) {
  std::string plain = WithoutCmosMark(name);
  for (const ChipType& type : kTypes) {
    if (type.name == plain) return type;
  }
  return std::nullopt;
}

std::string ChipTypeNames() {
  std::string names;
  for (const ChipType& type : kTypes) {
    if (!names.empty()) names += ", ";
    names += type.name;
  }
  return names;
}
