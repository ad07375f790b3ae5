#pragma once
#include <cstddef>
#include <string>

// The cells of an erased chip.
inline std::string Erased(size_t size) { return std::string(size, '\xff'); }

// Bytes with a pattern that no off-by-one or swap leaves unchanged.
inline std::string Pattern(size_t size, unsigned seed = 1) {
  std::string bytes(size, '\0');
  unsigned x = seed * 2654435761u + 12345u;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<char>((x >> 16) & 0xFF);
  }
  return bytes;
}
