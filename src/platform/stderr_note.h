#pragma once
#include <string>
#include <string_view>

// One line on stderr for the operator, beside the screen: what the program
// waits for. The run goes on. File names and the like in it come from
// outside: control characters in them are shown as ^X.
void WriteNote(const std::string& text);
// The same line for another program of the suite: "PROGRAM: TEXT".
void WriteNoteOf(std::string_view program, const std::string& text);

// A line that explains how the run ends (why it was refused, what the job
// did): held until the console's last output is out, so that no clear or
// screen write covers it on a terminal.
void HoldNote(const std::string& text);

// The held lines in the order they came; none is held after it. When the
// console's last row was left unended, a terminal gets them on the next row.
void WriteHeldNotes(bool rowUnended);
