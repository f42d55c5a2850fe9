// The PC's text screen: 80 x 25 character cells with a cursor, scrolling at the bottom.
#pragma once

#include <array>
#include <string_view>

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  TextScreen() { Clear(); }

  // Blanks every cell and puts the cursor top left.
  void Clear();
  // Writes the text at the cursor, wrapping at the right edge, then begins a new line.
  void WriteLine(std::string_view text);

  char At(int row, int column) const { return cells_[row][column]; }
  // One row as text, trailing blanks included.
  std::string_view Row(int row) const { return {cells_[row].data(), kColumns}; }
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }

 private:
  void NewLine();

  std::array<std::array<char, kColumns>, kRows> cells_;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
};
