#include "hardware/chip_types.h"

namespace {

// "27C256" -> "27256": the CMOS parts have the same cells.
std::string WithoutCmosMark(std::string_view name) {
  std::string plain(name);
  if (plain.size() > 2 && (plain[2] == 'C' || plain[2] == 'c')) plain.erase(2, 1);
  return plain;
}

}  // namespace

std::optional<ChipType> FindChipType(std::string_view name) {
  std::string plain = WithoutCmosMark(name);
  for (const ChipType& type : kChipTypes) {
    if (type.name == plain) return type;
  }
  return std::nullopt;
}

std::string ChipTypeNames(std::string_view lastJoin) {
  std::string names;
  for (const ChipType& type : kChipTypes) {
    if (!names.empty()) names += &type == &kChipTypes.back() ? lastJoin : ", ";
    names += type.name;
  }
  return names;
}
