/*
 * Looks a chip type up by name once the version marks are taken out, and joins the known names
 * into one string.
 */
#include "hardware/chip_types.h"

namespace {

// "27C256" -> "27256", "2764A" -> "2764": the CMOS and the A versions
// have the same cells.
std::string WithoutVersionMarks(std::string_view name) {
  std::string plain(name);
  if (plain.size() > 2 && (plain[2] == 'C' || plain[2] == 'c')) plain.erase(2, 1);
  // Tested after the C is gone: "27C64A" is "2764A" by now and ends as "2764".
  if (plain.size() > 4 && (plain.back() == 'A' || plain.back() == 'a')) plain.pop_back();
  return plain;
}

}  // namespace

std::optional<ChipType> FindChipType(std::string_view name) {
  std::string plain = WithoutVersionMarks(name);
  for (const ChipType& type : kChipTypes) {
    if (type.name == plain) return type;
  }
  return std::nullopt;
}

std::string ChipTypeNames(std::string_view lastJoin) {
  std::string names;
  for (const ChipType& type : kChipTypes) {
    // The element's address tells the last entry, so lastJoin stands before that one alone.
    if (!names.empty()) names += &type == &kChipTypes.back() ? lastJoin : ", ";
    names += type.name;
  }
  return names;
}
