#pragma once
#include <cstdint>
#include <string>

// A number as the notes write it: upper-case hex digits, fixed width, then h.
std::string WordInHex(uint16_t value);  // "1FFFh"
std::string ByteInHex(uint8_t value);   // "7Fh"
