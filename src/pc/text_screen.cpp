// The text screen's cells and cursor.
#include "pc/text_screen.h"

#include <algorithm>

// Keeps the cursor's row on the screen by scrolling the cells up when a new line begins at the
// bottom.
void TextScreen::Clear() {
  for (auto& row : cells_) row.fill(' ');
  cursorRow_ = 0;
  cursorColumn_ = 0;
}

void TextScreen::NewLine() {
  cursorColumn_ = 0;
  if (cursorRow_ + 1 < kRows) {
    ++cursorRow_;
    return;
  }
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_[kRows - 1].fill(' ');
}

void TextScreen::WriteLine(std::string_view text) {
  for (char c : text) {
    // Wrapping waits for a further character, so exactly 80 from column 0 leave no blank row.
    if (cursorColumn_ == kColumns) NewLine();
    cells_[cursorRow_][cursorColumn_++] = c;
  }
  NewLine();
}
