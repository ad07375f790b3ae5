#pragma once
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "chip_bytes.h"
#include "records/record_format.h"
#include "records/record_writer.h"
#include "run_program.h"
#include "screen_model.h"
#include "seen.h"
#include "text_lines.h"

// How the runtime error report with the code begins on the screen.
inline std::string ReportStart(int code) {
  char text[32];
  std::snprintf(text, sizeof text, "Runtime error %03d at ", code);
  return text;
}

// The row that holds the text, or 0.
inline int RowWith(const ScreenModel& screen, const std::string& text) {
  std::vector<std::string> rows = screen.Rows();
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows[r].find(text) != std::string::npos) return static_cast<int>(r) + 1;
  return 0;
}

// The screen's row that begins with the job's opening text.
inline std::string JobRow(const ProgramRun& run, const std::string& opening) {
  ScreenModel screen = Seen(run);
  return screen.Row(RowWith(screen, opening));
}

// A line of a record file as the program writes it, with CR LF.
inline std::string Line(const std::string& text) { return text + "\r\n"; }

inline std::string Record(RecordFormat format, uint16_t address, std::vector<uint8_t> data) {
  return Line(FormatRecord(format, address, data));
}

// A progress step's bytes: back to the row's start, on to the column, the
// cell's number.
inline std::string ProgressAt(int column, int cell) {
  return "\r\x1b[" + std::to_string(column - 1) + "C" + std::to_string(cell);
}

// The cell numbers that the progress steps wrote at the column, in order.
inline std::vector<int> ShownCells(const std::string& output, int column) {
  std::regex step("\r\x1b\\[" + std::to_string(column - 1) + "C(\\d+)");
  std::vector<int> cells;
  for (std::sregex_iterator it(output.begin(), output.end(), step), end; it != end; ++it)
    cells.push_back(std::stoi((*it)[1]));
  return cells;
}
