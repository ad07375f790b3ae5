/*
 * Fills the "{}" slots of the text patterns; Counted picks the pattern by the count and leaves the
 * filling to Worded.
 */
#include "texts/worded.h"

std::string Worded(std::string_view pattern, std::initializer_list<std::string> values) {
  constexpr std::string_view kSlot = "{}";
  std::string text;
  const std::string* value = values.begin();
  size_t at = 0;
  for (size_t slot = pattern.find(kSlot); slot != std::string_view::npos && value != values.end();
       slot = pattern.find(kSlot, at)) {
    text.append(pattern.substr(at, slot - at)).append(*value++);
    // The search goes on in the pattern, behind the slot. Slots beyond the last value stay as
    // "{}", and surplus values are dropped.
    at = slot + kSlot.size();
  }
  return text.append(pattern.substr(at));
}

std::string Counted(long long count, std::string_view one, std::string_view many) {
  return Worded(count == 1 ? one : many, {std::to_string(count)});
}
