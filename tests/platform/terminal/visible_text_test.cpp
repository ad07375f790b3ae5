#include "platform/terminal/visible_text.h"

#include <gtest/gtest.h>

namespace {

struct Shown {
  const char* name;
  std::string text;
  std::string shown;
};

const Shown kCases[] = {
    // C0 and DEL as a caret and a letter.
    {"C0 and DEL", std::string("a\0b\x1b[2J\t\r\n\x1f\x7f", 12), "a^@b^[[2J^I^M^J^_^?"},
    // A raw C1 byte, outside any sequence: 9Dh ... 9Ch set an xterm's title.
    {"raw C1", "\x9d" "2;owned\x9c", "<9D>2;owned<9C>"},
    {"raw C1 at both ends", "\x80x\x9f", "<80>x<9F>"},
    // U+0080 to U+009F in UTF-8, both bytes shown.
    {"UTF-8 C1", "\xc2\x9b" "2J \xc2\x85", "<C2><9B>2J <C2><85>"},
    {"U+00A0 is no C1", "\xc2\xa0", "\xc2\xa0"},
    // Bytes of invalid UTF-8, each one; what follows is judged afresh.
    {"overlong slash", "\xc0\xaf", "<C0><AF>"},
    {"overlong three bytes", "\xe0\x80\xaf", "<E0><80><AF>"},
    {"overlong four bytes", "\xf0\x8f\xbf\xbf", "<F0><8F><BF><BF>"},
    {"surrogate", "\xed\xa0\x80", "<ED><A0><80>"},
    {"above U+10FFFF", "\xf4\x90\x80\x80", "<F4><90><80><80>"},
    {"never a lead byte", "\xf8\xff", "<F8><FF>"},
    {"cut short at the end", "ab\xe2\x82", "ab<E2><82>"},
    {"cut short before ASCII", "\xc3z", "<C3>z"},
    {"cut short before a valid one", "\xe2\xc3\xa4", "<E2>\xc3\xa4"},
    {"latin-1 umlaut", "M\xfcller", "M<FC>ller"},
    // Valid printable UTF-8 stays byte for byte.
    {"umlauts", "Größe Überschreiben äöüß", "Größe Überschreiben äöüß"},
    {"other scripts", "€ 日本 \xf0\x9f\x92\xbe \xef\xbf\xbd", "€ 日本 \xf0\x9f\x92\xbe \xef\xbf\xbd"},
    {"last code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
    {"printable ASCII", "rom <1>.bin ^C", "rom <1>.bin ^C"},
};

TEST(VisibleTextTest, ShowsControlsAndInvalidBytesAndKeepsPrintableUtf8) {
  for (const Shown& c : kCases) EXPECT_EQ(Visible(c.text), c.shown) << c.name;
}

}  // namespace
