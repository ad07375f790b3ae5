#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// The pattern with each "{}" replaced by the next value, in order. A value
// is put in as it is: a "{}" in a file name stays.
std::string Worded(std::string_view pattern, std::initializer_list<std::string> values);

// The count in the pattern for one or in that for more (or none): "1 cell",
// "3 cells".
std::string Counted(long long count, std::string_view one, std::string_view many);
