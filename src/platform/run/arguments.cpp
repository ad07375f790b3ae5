#include "platform/run/arguments.h"

#include <utility>

namespace {
std::vector<std::string> words;
const std::string empty;
}  // namespace

void SetArguments(std::vector<std::string> arguments) { words = std::move(arguments); }

int ArgumentCount() { return static_cast<int>(words.size()); }

const std::string& Argument(int n) {
  if (n < 1 || n > ArgumentCount()) return empty;
  return words[n - 1];
}
