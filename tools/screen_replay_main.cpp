// Plays a run's console bytes onto a screen and prints what the operator sees.
#include <iostream>
#include <iterator>
#include <string>

#include "screen_model.h"

int main() {
  std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  ScreenModel screen;
  screen.Feed(bytes);
  std::cout << "+" << std::string(80, '-') << "+\n";
  for (const std::string& row : screen.Rows()) std::cout << "|" << row << "\n";
  std::cout << "+" << std::string(80, '-') << "+\n";
}
