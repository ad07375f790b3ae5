/*
 * Checks that {} slots are filled from left to right, also with empty values and with too few of
 * them.
 */
#include "texts/worded.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WordedCase {
  const char* pattern;
  std::initializer_list<std::string> values;
  const char* worded;
};

TEST(WordedTest, EachSlotTakesTheNextValueAsItIs) {
  // Braces inside a value are not filled again, and a slot without a value stays as {}.
  const WordedCase cases[] = {
      {"no slot", {}, "no slot"},
      {"{} of {} cells", {"2", "16"}, "2 of 16 cells"},
      {"{}{}", {"a", ""}, "a"},
      {"file {} kept", {"odd{}name"}, "file odd{}name kept"},
      {"{} and {}", {"one"}, "one and {}"},
  };
  for (const WordedCase& c : cases) EXPECT_EQ(Worded(c.pattern, c.values), c.worded) << c.pattern;
}

}  // namespace
