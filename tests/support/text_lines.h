#pragma once
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

// How often part stands in text.
inline size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The text's lines without their LF; a text ending with one gives no empty
// line after it.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Every occurrence of name in text replaced by value.
inline std::string Replace(std::string text, const std::string& name, const std::string& value) {
  // Searching on behind the value: a value that holds the name (a temporary
  // directory's random letters) must not be replaced again.
  for (size_t at = 0; (at = text.find(name, at)) != std::string::npos; at += value.size())
    text.replace(at, name.size(), value);
  return text;
}

// The text's last line without its LF; line ends at the very end are passed
// over.
inline std::string LastLine(const std::string& text) {
  size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}
