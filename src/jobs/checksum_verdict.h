#pragma once
#include <string>
#include <vector>

// The verdict's lines that name the cells a job read by their checksums, in
// the form sha1sum, crc32 and a byte sum of the file reproduce: the chip's
// bytes, and where a verify or a burn found them differing, the file's
// beside them. None where no cell was read; none for a blank check that
// found every cell erased.
std::vector<std::string> ChecksumLines();
