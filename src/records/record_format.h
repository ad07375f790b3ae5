#pragma once
#include <cstdint>

// The kind of a job's file: 0 is a binary image, 1 to 5 a hex record format.
using RecordFormat = uint8_t;
constexpr RecordFormat Binary = 0;
constexpr RecordFormat Intel = 1;
constexpr RecordFormat Elektor = 2;
constexpr RecordFormat Motorola = 3;
constexpr RecordFormat MosTechnology = 4;
constexpr RecordFormat Tektronix = 5;

// What a file of each format holds, in words, by format number.
inline constexpr const char* kFileKinds[] = {"binary image",    "Intel records",
                                             "Elektor records", "Motorola records",
                                             "MOS Technology records", "Tektronix records"};
