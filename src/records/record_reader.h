#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/record_format.h"

// Decodes one line of a hex record file (without line end). The line's format
// is recognised from fixed characters and stored in format; the address of
// the first data byte is stored in address. Gives the data bytes, empty for a
// line that is not recognised (address and format untouched), an end record
// (address untouched) or a record without data. A record whose checksum
// fails, or whose line ends before the data and checksum its count calls
// for, is reported with the line and ends the run with kExitRefused.
std::vector<uint8_t> ParseRecord(const std::string& line, uint16_t& address, RecordFormat& format);

// Whether the line begins with the end record of the format; never for
// Elektor, whose files are read to their end. A format outside 1 to 5 is a
// consistency stop.
bool IsEndRecord(const std::string& line, RecordFormat format);
