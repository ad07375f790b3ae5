#pragma once
#include <string>
#include <string_view>

// Text from outside (a file's line, a file name, a /proc entry) with every
// control character written as a caret and a letter, like the break mark ^C
// (NUL as ^@, Esc as ^[, DEL as ^?), so that nothing in it can act on the
// terminal it is shown on.
std::string Visible(std::string_view text);
