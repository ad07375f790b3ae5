/*
 * Compares a file name's tail with a table of endings, row by row, and yields the format of the
 * first that fits, or Binary.
 */
#include "records/record_file_names.h"

#include <cctype>

namespace {

struct NameEnding {
  std::string_view ending;  // in lower case
  RecordFormat format;
};

// As srec_cat, objcopy and the assemblers' linkers name their files.
constexpr NameEnding kEndings[] = {
    {".s19", Motorola}, {".s28", Motorola}, {".s37", Motorola}, {".srec", Motorola}, {".mot", Motorola},
    {".ihx", Intel},    {".ihex", Intel},   {".tek", Tektronix},
};

}  // namespace

bool EndsWithInAnyCase(std::string_view name, std::string_view ending) {
  // A name that is nothing but the ending, such as ".s19", does not count; this test also keeps
  // the subtraction below from wrapping.
  if (name.size() <= ending.size()) return false;
  std::string_view tail = name.substr(name.size() - ending.size());
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i]) return false;
  return true;
}

RecordFormat FormatCommonlyNamed(std::string_view name) {
  for (const NameEnding& row : kEndings)
    if (EndsWithInAnyCase(name, row.ending)) return row.format;
  return Binary;
}
