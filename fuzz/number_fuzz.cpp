// NumberFromText against a slow reference that works on the digits as text:
// the range is checked by comparing the digits, without leading zeros, with
// the largest number as text, not by arithmetic. Value and error position
// must agree for every text. UpCase is checked on every byte on the way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/number.h"

namespace {

constexpr std::string_view kDecimalDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

bool OutOfRange(const std::string& digits, bool hex, bool negative) {
  if (hex) return digits.size() > 8;
  const std::string largest = negative ? "2147483648" : "2147483647";
  if (digits.size() != largest.size()) return digits.size() > largest.size();
  return digits > largest;
}

NumberResult Reference(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  bool hex = at < text.size() && text[at] == '$';
  if (hex) ++at;
  if (at == text.size()) return {0, static_cast<int>(at) + 1};
  std::string digits;  // significant digits only
  for (size_t i = at; i < text.size(); ++i) {
    std::string_view allowed = hex ? kHexDigits : kDecimalDigits;
    if (allowed.find(text[i]) == std::string_view::npos) return {0, static_cast<int>(i) + 1};
    if (!digits.empty() || text[i] != '0') digits += text[i];
    if (OutOfRange(digits, hex, negative)) return {0, static_cast<int>(i) + 1};
  }
  if (digits.empty()) return {0, 0};
  if (hex) {
    uint32_t pattern = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
    return {static_cast<int32_t>(negative ? 0u - pattern : pattern), 0};
  }
  long long magnitude = std::strtoll(digits.c_str(), nullptr, 10);
  return {static_cast<int32_t>(negative ? -magnitude : magnitude), 0};
}

char ReferenceUpCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // A copy of exactly the text, so that a read past it is caught.
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  NumberResult got = NumberFromText(text);
  NumberResult expected = Reference(text);
  if (got.value != expected.value || got.errorPosition != expected.errorPosition) __builtin_trap();
  for (char c : text)
    if (UpCase(c) != ReferenceUpCase(c)) __builtin_trap();
  return 0;
}
