#pragma once
#include <fstream>
#include <sstream>
#include <string>

// A file's bytes, all of them; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// The file made to hold exactly the bytes.
inline void WriteWholeFile(const std::string& name, const std::string& bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file << bytes;
}
