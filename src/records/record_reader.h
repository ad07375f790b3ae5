#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "records/record_format.h"
#include "records/record_line.h"

// What one line of a hex record file gives the job.
enum class LineKind {
  Skipped,  // blank, before the first record, or a record of no data (a header, a base, a start address)
  Data,
  End,      // the file's end record: the lines after it are not read
  Fault,
};

struct RecordResult {
  LineKind kind = LineKind::Skipped;
  uint16_t address = 0;  // the first data byte's cell
  std::vector<uint8_t> data = {};
  LineFault fault = LineFault::None;
};

// What the lines read so far leave for the next one.
struct RecordReading {
  // Of the last record read: an end record of another format is passed
  // over, as in a file that mixes formats.
  RecordFormat format = Intel;
  bool recordSeen = false;
  uint32_t intelBase = 0;  // from the last Intel extended address record
};

// Decodes one line (without line end), its format recognised from fixed
// characters. A record whose cells pass FFFFh, or that wraps, is a fault,
// and so is a line of no known format once a record has been read.
RecordResult ReadRecordLine(std::string_view line, RecordReading& reading);

// The format of a line that is a record without a fault, read by itself;
// Binary for any other line.
RecordFormat WellFormedRecord(std::string_view line);
