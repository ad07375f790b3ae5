#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// The pattern with each "{}" replaced by the next value, in order. A value
// is put in as it is: a "{}" in a file name stays.
std::string Worded(std::string_view pattern, std::initializer_list<std::string> values);
