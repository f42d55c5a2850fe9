// What the adapter's monitor shows: the text screen drawn cell by cell in each card's font, with
// the monochrome cards' 9th dot column, and the visual page in a graphics mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pc/adapter.h"
#include "pc/card_fonts.h"

namespace {

struct Card {
  AdapterKind kind;
  const char* name;
  int cellWidth;
  int cellHeight;
  const CardFont* font;
};

const Card kCards[] = {
    {AdapterKind::Vga, "vga", 8, 16, &kCardFont8x16},
    {AdapterKind::Mcga, "mcga", 8, 16, &kCardFont8x16},
    {AdapterKind::Ega, "ega", 8, 14, &kCardFont8x14},
    {AdapterKind::Cga, "cga", 8, 8, &kCardFont8x8},
    {AdapterKind::Olivetti, "olivetti", 8, 8, &kCardFont8x8},
    {AdapterKind::Hercules, "hercules", 9, 14, &kCardFont8x14},
    {AdapterKind::Mono, "mono", 9, 14, &kCardFont8x14},
};

// Letters, the box pieces that continue into the 9th column (0xC0 to 0xDF: corner, line, full
// and half blocks) and those that do not (0xB3, 0xBF, 0xB1), a blank.
const std::string kLine = "Az\xC9\xCD\xC4\xDB\xDC\xDF\xB3\xBF\xB1 Q";

int PixelAt(const IndexedPicture& picture, int x, int y) {
  return picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                        static_cast<std::size_t>(x)];
}

// Checks the cells of text row `row` against the font's bits: the characters of `text`, then
// blanks to the end of the row.
void ExpectRowShows(const IndexedPicture& picture, const Card& card, int row,
                    const std::string& text) {
  for (int column = 0; column < 80; ++column) {
    const auto code =
        static_cast<unsigned char>(column < static_cast<int>(text.size()) ? text[column] : ' ');
    const std::uint8_t* glyph = card.font->Glyph(code);
    int wrong = 0;
    for (int y = 0; y < card.cellHeight; ++y) {
      const int top = row * card.cellHeight + y;
      for (int x = 0; x < card.cellWidth; ++x) {
        const int bit =
            x < 8 ? (glyph[y] >> (7 - x)) & 1 : (code >= 0xC0 && code <= 0xDF) * (glyph[y] & 1);
        wrong += PixelAt(picture, column * card.cellWidth + x, top) != (bit != 0 ? 7 : 0);
      }
    }
    EXPECT_EQ(wrong, 0) << card.name << ": cell " << column << " of row " << row << " (0x"
                        << std::hex << int{code} << ")";
  }
}

}  // namespace

TEST(CardFonts, HoldTheCodePage437GlyphsInTheirPlaces) {
  // The VGA's "A", as its character generator draws it.
  const std::uint8_t vgaA[16] = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
  EXPECT_TRUE(std::equal(vgaA, vgaA + 16, kCardFont8x16.Glyph('A')));
  for (const CardFont* font : {&kCardFont8x16, &kCardFont8x14, &kCardFont8x8}) {
    const int h = font->height;
    int fullRowsOfLine = 0;
    for (int y = 0; y < h; ++y) {
      EXPECT_EQ(font->Glyph(0x20)[y], 0) << h << " rows: the blank";
      EXPECT_EQ(font->Glyph(0xDB)[y], 0xFF) << h << " rows: the full block";
      // The lower and the upper half block never light the same row.
      EXPECT_EQ(font->Glyph(0xDC)[y] & font->Glyph(0xDF)[y], 0) << h << " rows, row " << y;
      // The vertical line is the same dots in every row; the horizontal line lights whole rows.
      EXPECT_EQ(font->Glyph(0xB3)[y], font->Glyph(0xB3)[0]) << h << " rows, row " << y;
      const std::uint8_t horizontal = font->Glyph(0xC4)[y];
      EXPECT_TRUE(horizontal == 0 || horizontal == 0xFF) << h << " rows, row " << y;
      fullRowsOfLine += horizontal == 0xFF;
    }
    EXPECT_EQ(font->Glyph(0xDC)[h - 1], 0xFF) << h << " rows";
    EXPECT_EQ(font->Glyph(0xDF)[0], 0xFF) << h << " rows";
    EXPECT_NE(font->Glyph(0xB3)[0], 0) << h << " rows";
    EXPECT_GE(fullRowsOfLine, 1) << h << " rows";
    EXPECT_LE(fullRowsOfLine, 2) << h << " rows";
    EXPECT_FALSE(std::equal(font->Glyph('A'), font->Glyph('A') + h, font->Glyph('B')));
  }
}

TEST(TextPicture, EachCardDrawsItsTextScreenInItsCellsAndFont) {
  for (const Card& card : kCards) {
    Adapter adapter(card.kind, StandardVideoMemoryKB(card.kind));
    adapter.Text().WriteLine("");
    adapter.Text().WriteLine(kLine);
    const IndexedPicture picture = adapter.ScreenPicture();
    ASSERT_EQ(picture.width, 80 * card.cellWidth) << card.name;
    ASSERT_EQ(picture.height, 25 * card.cellHeight) << card.name;
    ASSERT_EQ(picture.colours, 16) << card.name;
    EXPECT_EQ(picture.palette[0], (Rgb{0, 0, 0})) << card.name;
    EXPECT_EQ(picture.palette[7], (Rgb{0xAA, 0xAA, 0xAA})) << card.name;
    ExpectRowShows(picture, card, 0, "");
    ExpectRowShows(picture, card, 1, kLine);
    ExpectRowShows(picture, card, 2, "");
  }
}

TEST(TextPicture, TheNinthColumnJoinsOnlyTheLineDrawingCharacters) {
  Adapter hercules(AdapterKind::Hercules, 64);
  hercules.Text().WriteLine(
      "\xC4\xB1\xDB"
      "A");
  const IndexedPicture picture = hercules.ScreenPicture();
  int eighth[4] = {};
  int ninth[4] = {};
  for (int cell = 0; cell < 4; ++cell) {
    for (int y = 0; y < 14; ++y) {
      eighth[cell] += PixelAt(picture, cell * 9 + 7, y) != 0;
      ninth[cell] += PixelAt(picture, cell * 9 + 8, y) != 0;
    }
  }
  EXPECT_GT(ninth[0], 0) << "the horizontal line reaches into the 9th column";
  EXPECT_EQ(ninth[0], eighth[0]);
  ASSERT_GT(eighth[1], 0) << "the shade lights its 8th column";
  EXPECT_EQ(ninth[1], 0) << "the shade, outside 0xC0 to 0xDF, leaves the 9th blank";
  EXPECT_EQ(ninth[2], 14) << "the full block fills it";
  EXPECT_EQ(ninth[3], 0) << "a letter leaves it blank";
}

TEST(TextPicture, FollowsTheTextAsItChangesScrollsAndClears) {
  const Card& ega = kCards[2];
  Adapter adapter(ega.kind, 256);
  const std::uint8_t* pixels = adapter.ScreenPicture().pixels;
  for (int i = 0; i < 26; ++i) adapter.Text().WriteLine("line " + std::to_string(i));
  IndexedPicture picture = adapter.ScreenPicture();
  EXPECT_EQ(picture.pixels, pixels) << "the text pixels are the ones reserved";
  // 26 lines and the new line after the last: the screen scrolled by two.
  ExpectRowShows(picture, ega, 0, "line 2");
  ExpectRowShows(picture, ega, 23, "line 25");
  ExpectRowShows(picture, ega, 24, "");

  // A graphics mode shows its visual page in its palette; back in the text mode, the text again.
  ASSERT_TRUE(adapter.SetMode(16));
  adapter.SetVisualPage(1);
  picture = adapter.ScreenPicture();
  EXPECT_EQ(picture.pixels, adapter.PagePixels(1));
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 350);
  EXPECT_EQ(picture.palette, adapter.Palette().data());
  EXPECT_EQ(picture.colours, 16);
  ASSERT_TRUE(adapter.SetMode(-1));
  adapter.Text().Clear();
  adapter.Text().WriteLine("Thanks");
  picture = adapter.ScreenPicture();
  EXPECT_EQ(picture.pixels, pixels);
  ExpectRowShows(picture, ega, 0, "Thanks");
  ExpectRowShows(picture, ega, 1, "");
}
