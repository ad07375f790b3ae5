#pragma once
#include <cstdint>
#include <string_view>

struct NumberResult {
  int32_t value;  // 0 on an error
  int errorPosition;  // 0 when the text is a number; else the 1-based position
};

// Leading blanks, an optional sign, then decimal digits or "$" and hex digits.
NumberResult NumberFromText(std::string_view text);

// a to z become A to Z; every other character stays.
char UpCase(char character);
