#pragma once
#include <string>
#include <string_view>

// One line on stderr for the operator, beside the screen: what the program
// waits for, or why it refused. The run goes on. File names and the like in
// it come from outside: control characters in them are shown as ^X.
void WriteNote(const std::string& text);
// The same line for another program of the suite: "PROGRAM: TEXT".
void WriteNoteOf(std::string_view program, const std::string& text);
