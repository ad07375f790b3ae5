#pragma once
#include <regex>
#include <string>

// The verdict's line of checksums: "kelvaro: cells 0000h-07FFh: sum16 ...",
// "kelvaro: chip cells ...", "kelvaro: file cells ...".
inline bool IsChecksumLine(const std::string& line) {
  static const std::regex checksum(
      "kelvaro: (chip |file )?(cell [0-9A-F]{4}h|cells [0-9A-F]{4}h-[0-9A-F]{4}h|[0-9]+ cells in the file's "
      "order, [0-9A-F]{4}h first, [0-9A-F]{4}h last): sum16 [0-9A-F]{4}h, crc32 [0-9a-f]{8}, sha1 [0-9a-f]{40}");
  return std::regex_match(line, checksum);
}
