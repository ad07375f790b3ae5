#pragma once
#include <string>
#include <string_view>
#include <vector>

// What an operator would see: the console's bytes played onto a screen of
// 80 by 25 cells (UTF-8, CR, LF, backspace, tab stops, clear screen, cursor
// moves, scrolling).
class ScreenModel {
 public:
  explicit ScreenModel(int columns = 80, int rows = 25);
  void Feed(std::string_view bytes);
  // Row r (1-based) without its trailing blanks.
  std::string Row(int r) const;
  // Every row, trailing empty rows left out.
  std::vector<std::string> Rows() const;
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  // The column (1-based) where text starts on row r, or 0.
  int ColumnOf(int r, std::string_view text) const;

 private:
  void Put(std::string character);
  void LineFeed();
  void Escape(std::string_view sequence);
  int columns_;
  int rows_;
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
  std::vector<std::vector<std::string>> cells_;
  std::string escape_;
  std::string utf8_;
  int utf8Left_ = 0;
};
