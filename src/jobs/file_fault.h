#pragma once
#include <cstddef>
#include <string>

#include "records/record_format.h"
#include "records/record_line.h"

// Ends the run for the file's line, by kExitRefused: its report on the
// screen, and a line on stderr that names the line by its number and what is
// wrong with it. Before the job began, the run is one refused with nothing
// done.
[[noreturn]] void ReportLineFault(size_t lineNumber, const std::string& line, LineFault fault);

// Ends the run for the file's line whose cells pass the last cell of the
// chip whose type was named, as for a fault of the file.
[[noreturn]] void ReportLinePastChip(size_t lineNumber, const std::string& line);

// What a file without a single data byte holds, for its report.
enum class NoDataKind {
  NoRecord,          // no record of the five formats
  ExtendedTektronix,  // records that begin with "%"
  NoCell,            // records, but none that names a cell
};

[[noreturn]] void ReportNoData(NoDataKind kind);

// Ends the run, refused, for an image whose first line is a record of the
// format held: its name alone made it an image.
[[noreturn]] void ReportRecordsInImage(RecordFormat held);
