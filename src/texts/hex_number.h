#pragma once
#include <cstdint>
#include <string>

// The low count digits of the value, upper case, leading zeros: "1FFF".
std::string HexDigits(uint32_t value, int count);

// A number as the notes write it: upper-case hex digits, fixed width, then h.
std::string WordInHex(uint16_t value);  // "1FFFh"
std::string ByteInHex(uint8_t value);   // "7Fh"
// A checksum's word as crc32 and sha1sum print it: lower case, eight digits.
std::string DigestWordInHex(uint32_t value);  // "1a2b3c4d"
