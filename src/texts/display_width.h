#pragma once
#include <string_view>

// The columns a UTF-8 text takes on the screen: one per character, so
// continuation bytes (10xxxxxx) take none. "Prüfe" is five columns, six bytes.
constexpr int DisplayWidth(std::string_view text) {
  int width = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  return width;
}
