#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/record_format.h"

// One record line (without line end) for the block of cells that starts at
// address. The format is 1 to 5 and the block no longer than the format
// allows (Intel 120, Elektor 80, the others 121 bytes); anything else is a
// consistency stop.
std::string FormatRecord(RecordFormat format, uint16_t address, const std::vector<uint8_t>& data);

// The line that closes a file of the format; empty for Elektor, whose file
// still ends with that empty line.
std::string EndRecord(RecordFormat format);
