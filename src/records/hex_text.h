#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Numbers as hex digit text: upper case, fixed width, leading zeros.
std::string HexByte(uint8_t value);
std::string HexWord(uint16_t value);

// Digit text back to a number. Never rejects a character: every code yields
// a digit value by one fixed rule and a wrong one is left to IsHexText. The digit value is ORed in as a whole byte, so values of 16 and
// more reach into the previous digit; only the last four digits survive.
uint16_t HexValue(std::string_view text);

// Whether every character is a hex digit, in either case.
bool IsHexText(std::string_view text);
