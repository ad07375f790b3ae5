/*
 * Checks what the placing of text on the screen relies on: a width counted in characters, and the
 * column kept with each progress text.
 */
#include "texts/screen_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayWidthTest, EachCharacterTakesOneColumnWhateverItsBytes) {
  const struct {
    std::string_view text;
    int width;
  } cases[] = {{"", 0}, {"Lese", 4}, {"Prüfe", 5}, {"gemäß", 5}, {"3 €", 3}};
  // In UTF-8 "3 €" has five bytes, yet its width is 3.
  for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
}

// The columns the cell numbers have always stood at.
TEST(ProgressTextTest, TheNumberStandsRightBehindTheText) {
  const struct {
    ProgressText progress;
    int column;
  } cases[] = {{kReadProgress, 20}, {kBurnProgress, 22}, {kVerifyProgress, 26}, {kBlankCheckProgress, 21}};
  for (const auto& c : cases) EXPECT_EQ(c.progress.column, c.column) << c.progress.text;
}

}  // namespace
