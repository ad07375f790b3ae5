#pragma once
#include <string_view>

#include "records/record_format.h"

// Whether the name ends in the ending (given in lower case), in either case,
// with more than the ending to it.
bool EndsWithInAnyCase(std::string_view name, std::string_view ending);

// The format whose records a file of this name commonly holds, by the
// name's ending (.s19, .ihx, .tek and the like, in either case); Binary for
// any other name. kelvaro itself goes by .HEX alone: this only tells the
// operator.
RecordFormat FormatCommonlyNamed(std::string_view name);
