#pragma once
#include <string>

// One line on stderr for the operator, beside the screen: what the program
// waits for, or why it refused. The run goes on.
void WriteNote(const std::string& text);
