#pragma once
#include <cstdint>
#include <vector>

// What is wrong with a line of a hex record file: each makes the file one
// that must not reach a chip.
enum class LineFault {
  None,
  Checksum,
  Cut,           // ends before the fields its count calls for
  NoHexDigit,    // a field holds a character that is no hex digit
  IntelType,     // an Intel record type outside 00 to 05
  IntelBase,     // an Intel base record (02, 04) whose data are not the two bytes of a base
  PastLastCell,  // its cells pass FFFFh
  NoRecord,      // of no known format, after the first record
  // Cut, for the line is longer than the characters a line is read to:
  // only the file's reader knows.
  TooLong,
};

// A line as its format reads it, before what the lines before it bring
// (an Intel base address) applies.
enum class RecordKind {
  Data,         // its bytes for the cells from address on; it may hold none
  NoData,       // a header, a record count, a start address
  End,          // the end record: the lines after it are not read
  Base,         // Intel 02, 04: address is the base the next data records add
};

struct ParsedLine {
  RecordKind kind = RecordKind::NoData;
  uint32_t address = 0;
  std::vector<uint8_t> data = {};
  LineFault fault = LineFault::None;
};

inline ParsedLine FaultyLine(LineFault fault) { return {RecordKind::NoData, 0, {}, fault}; }
