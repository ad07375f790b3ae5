#pragma once
#include <string>
#include <string_view>

// Text from outside (a file's line, a file name, a link's target, a /proc
// entry) made safe to show: nothing in it can act on the terminal.
// - A C0 control character or DEL is a caret and a letter, like the break
//   mark ^C: NUL ^@, Esc ^[, DEL ^?.
// - A byte that a terminal may take for a C1 control is its value in hex in
//   angle brackets: a raw byte 80h to 9Fh as <9D>, the two bytes of U+0080 to
//   U+009F in UTF-8 as <C2><9D>, and so every byte that is not part of valid
//   UTF-8 (overlong forms, surrogates, a sequence cut short).
// Valid UTF-8 that prints (umlauts and the rest) stays as it is.
std::string Visible(std::string_view text);
