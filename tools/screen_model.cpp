/*
 * Turns a stream of console bytes into a grid of cells that can be read back as text. Feed sorts
 * the bytes: printable ones go to Put, finished escape sequences to Escape, and control characters
 * move the cursor directly. Half-received sequences and characters are kept in members, so a
 * stream may be split between Feed calls at any byte. Cursor positions are 1-based, while cells_
 * is indexed from 0.
 */
#include "screen_model.h"

#include <algorithm>
#include <cstdlib>

ScreenModel::ScreenModel(int columns, int rows)
    : columns_(columns), rows_(rows),
      cells_(rows, std::vector<std::string>(columns, " ")) {}

void ScreenModel::LineFeed() {
  // The column is left alone, so a bare LF moves straight down. On the last row the cursor stays
  // and the top row is dropped instead.
  if (row_ < rows_) {
    ++row_;
    return;
  }
  cells_.erase(cells_.begin());
  cells_.push_back(std::vector<std::string>(columns_, " "));
}

void ScreenModel::Put(std::string character) {
  if (wrapPending_) {
    column_ = 1;
    LineFeed();
    wrapPending_ = false;
  }
  cells_[row_ - 1][column_ - 1] = std::move(character);
  // Filling the last column leaves the cursor there and delays the wrap until the next character.
  // A full line followed by CR LF therefore gives no extra blank row.
  if (column_ == columns_)
    wrapPending_ = true;
  else
    ++column_;
}

void ScreenModel::Escape(std::string_view sequence) {
  // sequence is what follows ESC [, final letter included
  char final = sequence.back();
  std::string parameters(sequence.substr(0, sequence.size() - 1));
  if (final == 'J' && parameters == "2") {
    for (auto& line : cells_) line.assign(columns_, " ");
  } else if (final == 'H') {
    int r = 1, c = 1;
    size_t semicolon = parameters.find(';');
    if (!parameters.empty()) r = std::atoi(parameters.substr(0, semicolon).c_str());
    if (semicolon != std::string::npos) c = std::atoi(parameters.substr(semicolon + 1).c_str());
    // Missing or zero values become 1 and large ones stop at the edge: "0;200" on 80 by 25 gives
    // row 1, column 80.
    row_ = r < 1 ? 1 : (r > rows_ ? rows_ : r);
    column_ = c < 1 ? 1 : (c > columns_ ? columns_ : c);
    wrapPending_ = false;
  } else if (final == 'C') {
    int n = parameters.empty() ? 1 : std::atoi(parameters.c_str());
    column_ = column_ + (n < 1 ? 1 : n) > columns_ ? columns_ : column_ + (n < 1 ? 1 : n);
    wrapPending_ = false;
  }
}

void ScreenModel::Feed(std::string_view bytes) {
  for (char byte : bytes) {
    unsigned char c = static_cast<unsigned char>(byte);
    if (!escape_.empty()) {
      escape_.push_back(byte);
      if (escape_.size() >= 2 && escape_[1] != '[') {
        escape_.clear();
      } else if (escape_.size() > 2 && c >= 0x40 && c <= 0x7E) {
        Escape(std::string_view(escape_).substr(2));
        escape_.clear();
      }
      continue;
    }
    if (utf8Left_ > 0) {
      utf8_.push_back(byte);
      if (--utf8Left_ == 0) Put(utf8_);
      continue;
    }
    if (c == 0x1B) {
      escape_.assign(1, static_cast<char>(0x1B));
    } else if (c == '\r') {
      column_ = 1;
      wrapPending_ = false;
    } else if (c == '\n') {
      LineFeed();
      wrapPending_ = false;
    } else if (c == '\b') {  // as a terminal does: never back onto the row above
      if (column_ > 1) --column_;
      wrapPending_ = false;
    } else if (c == '\t') {  // to the next tab stop, every 8 columns
      // Columns 1 to 8 go to 9, and column 9 goes to 17; from 80 the sum is 81, cut to columns_.
      column_ = std::min(columns_, (column_ - 1) / 8 * 8 + 9);
      wrapPending_ = false;
    } else if (c >= 0xC0) {
      utf8_ = std::string(1, byte);
      utf8Left_ = c >= 0xF0 ? 3 : (c >= 0xE0 ? 2 : 1);
    } else {
      Put(std::string(1, byte));
    }
  }
}

std::string ScreenModel::Row(int r) const {
  if (r < 1 || r > rows_) return "";
  std::string text;
  for (const auto& cell : cells_[r - 1]) text += cell;
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

std::vector<std::string> ScreenModel::Rows() const {
  std::vector<std::string> all;
  for (int r = 1; r <= rows_; ++r) all.push_back(Row(r));
  while (!all.empty() && all.back().empty()) all.pop_back();
  return all;
}

int ScreenModel::ColumnOf(int r, std::string_view text) const {
  if (r < 1 || r > rows_) return 0;
  const auto& line = cells_[r - 1];
  for (int c = 0; c < columns_; ++c) {
    std::string here;
    // Cells may hold several bytes, so whole cells are joined until they cover text's byte length;
    // the result counts cells, not bytes.
    for (int k = c; k < columns_ && here.size() < text.size(); ++k) here += line[k];
    if (here.compare(0, text.size(), text) == 0 && here.size() >= text.size()) return c + 1;
  }
  return 0;
}
