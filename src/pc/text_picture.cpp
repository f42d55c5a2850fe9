// Drawing the text screen's cells with the card's font.
#include "pc/text_picture.h"

#include <cstddef>

namespace {

// The colours of the text mode's attribute 7: colour 0 black, colour 7 light grey.
// clang-format off
constexpr std::array<Rgb, 16> kTextColours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

bool RepeatsEighthDot(unsigned char code) { return code >= 0xC0 && code <= 0xDF; }

}  // namespace

// The buffer's size comes from width_ and height_, so both must stay declared before pixels_. The
// font is kept by address and must outlive this object.
TextPicture::TextPicture(int cellWidth, const CardFont& font)
    : cellWidth_(cellWidth),
      font_(&font),
      width_(TextScreen::kColumns * cellWidth),
      height_(TextScreen::kRows * font.height),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

// The returned picture points into pixels_, so the next call changes it in place.
IndexedPicture TextPicture::Draw(const TextScreen& screen) {
  for (int row = 0; row < TextScreen::kRows; ++row) {
    auto& shown = shown_[static_cast<std::size_t>(row)];
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      const char c = screen.At(row, column);
      char& was = shown[static_cast<std::size_t>(column)];
      // Until drawn_ is set, shown_ holds only zeros that stand for nothing drawn, so the first
      // call draws every cell.
      if (drawn_ && was == c) continue;
      was = c;
      DrawCell(row, column, static_cast<unsigned char>(c));
    }
  }
  drawn_ = true;
  return IndexedPicture{pixels_.data(), width_, height_, kTextColours.data(),
                        static_cast<int>(kTextColours.size())};
}

void TextPicture::DrawCell(int row, int column, unsigned char code) {
  const std::uint8_t* glyph = font_->Glyph(code);
  const bool repeat = cellWidth_ > 8 && RepeatsEighthDot(code);
  // The cell's top left dot: with 9 x 16 cells the picture is 720 wide, and row 1, column 2 starts
  // at 1 * 16 * 720 + 2 * 9 = 11538.
  std::uint8_t* line = pixels_.data() + static_cast<std::ptrdiff_t>(row) * font_->height * width_ +
                       static_cast<std::ptrdiff_t>(column) * cellWidth_;
  for (int y = 0; y < font_->height; ++y, line += width_) {
    const unsigned bits = glyph[y];
    // Bit 7 is the leftmost dot, so 0x81 lights x = 0 and x = 7. Unlit dots are written too, which
    // erases the former character.
    for (int x = 0; x < 8; ++x) line[x] = (bits >> (7 - x) & 1u) != 0 ? kInk : 0;
    if (cellWidth_ > 8) line[8] = repeat && (bits & 1u) != 0 ? kInk : 0;
  }
}
