#include "texts/exit_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "support/whole_file.h"

namespace {

// The codes in the first column of the README's exit-code table that are
// numbers ("128 + n" and "other" are no code of the program's own).
std::multiset<int> ReadmeExitCodes() {
  std::istringstream readme(ReadWholeFile(std::string(KELVARO_SOURCE_DIR) + "/README.md"));
  std::multiset<int> codes;
  bool inTable = false;
  for (std::string line; std::getline(readme, line);) {
    if (line == "| code | meaning |") inTable = true;
    if (!inTable) continue;
    if (!line.starts_with("|")) break;
    std::string first = line.substr(2, line.find(" |", 2) - 2);
    if (!first.empty() && first.find_first_not_of("0123456789") == std::string::npos)
      codes.insert(std::stoi(first));
  }
  return codes;
}

TEST(ExitCodesTest, TheReadmeTableListsEachOwnCodeOnce) {
  std::multiset<int> own(std::begin(kExitCodes), std::end(kExitCodes));
  EXPECT_EQ(ReadmeExitCodes(), own);
}

}  // namespace
