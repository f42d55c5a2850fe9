// The emulated adapter: modes and pages by card, the configuration record, colours, clearing and
// the text screen.
#include "pc/adapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>

// Builds emulated video cards, drives them through the calls a program makes, and compares what
// they report and hold with numbers written out by hand. A card starts in text mode; SetMode must
// succeed before drawing, and MoveTo fixes the point LineTo starts from. Drawing goes to the
// active page, ShownPixels reads the visual one, and Config and Palette describe the current mode.
// The tests build their own adapters, so no state passes from one test to another. The text screen
// is tested last, without a card.
TEST(Adapter, FitsAsManyPagesAsItsVideoMemoryHolds) {
  struct Case {
    AdapterKind kind;
    int memoryKB;
    int mode;
    int pages;  // 0: the card lacks the mode
  };
  // A mode the card has gets at least one page however small the memory: a 640x350 page in 16
  // colours takes 112,000 bytes, yet the EGA with 64 KB expects 1. The count is not a plain
  // division either: three 640x480 pages of 153,600 bytes would go into 512 KB, but 2 are
  // expected.
  const Case cases[] = {
      {AdapterKind::Vga, 256, 18, 1},    {AdapterKind::Vga, 256, 16, 2},
      {AdapterKind::Vga, 512, 18, 2},    {AdapterKind::Vga, 512, 16, 4},
      {AdapterKind::Vga, 256, 4, 16},    {AdapterKind::Ega, 256, 16, 2},
      {AdapterKind::Ega, 256, 18, 0},    {AdapterKind::Ega, 64, 16, 1},
      {AdapterKind::Cga, 16, 4, 1},      {AdapterKind::Cga, 16, 6, 1},
      {AdapterKind::Cga, 16, 16, 0},     {AdapterKind::Olivetti, 32, 4, 2},
      {AdapterKind::Mcga, 64, 4, 4},     {AdapterKind::Mcga, 64, 16, 0},
      {AdapterKind::Hercules, 64, 6, 4}, {AdapterKind::Hercules, 64, 4, 0},
      {AdapterKind::Mono, 4, 6, 1},      {AdapterKind::Vga, 1, 18, 1},
  };
  for (const Case& c : cases) {
    Adapter adapter(c.kind, c.memoryKB);
    const bool has = adapter.SetMode(c.mode);
    EXPECT_EQ(has, c.pages > 0) << static_cast<int>(c.kind) << " mode " << c.mode;
    // After a refused mode Config still describes the mode before it, here text, so its page count
    // would say nothing about the mode asked for.
    if (has) {
      EXPECT_EQ(adapter.Config().pageCount, c.pages) << static_cast<int>(c.kind);
    }
  }
}

// The cards as a user meets them with --adapter=NAME and no --video-memory: the real card's
// video memory and the pages each of its modes has in it, written out by hand.
TEST(Adapter, EachCardHasItsStandardMemoryModesAndPages) {
  struct Mode {
    int number, width, height, colours;
  };
  const Mode modes[] = {{18, 640, 480, 16}, {16, 640, 350, 16}, {4, 320, 200, 4}, {6, 640, 200, 2}};
  struct Card {
    const char* name;
    int code;
    int memoryKB;
    int textPages;
    int pages[4];  // of the modes above in their order; 0: the card lacks the mode
  };
  const Card cards[] = {
      {"vga", 8, 256, 8, {1, 2, 16, 16}},    {"ega", 4, 256, 8, {0, 2, 16, 16}},
      {"mcga", 16, 64, 8, {0, 0, 4, 4}},     {"cga", 2, 16, 4, {0, 0, 1, 1}},
      {"olivetti", 66, 32, 8, {0, 0, 2, 2}}, {"hercules", 32, 64, 1, {0, 0, 0, 4}},
      {"mono", 1, 4, 1, {0, 0, 0, 1}},
  };
  for (const Card& card : cards) {
    SCOPED_TRACE(card.name);
    const std::optional<AdapterKind> kind = AdapterKindFromName(card.name);
    ASSERT_TRUE(kind.has_value());
    EXPECT_EQ(StandardVideoMemoryKB(*kind), card.memoryKB);
    Adapter adapter(*kind, StandardVideoMemoryKB(*kind));
    // Taken before the first SetMode, so it holds the text mode's page count.
    const VideoConfig text = adapter.Config();
    EXPECT_EQ(text.adapter, card.code);
    EXPECT_EQ(text.videoMemory, card.memoryKB);
    EXPECT_EQ(text.pageCount, card.textPages);
    // One adapter goes through the modes without returning to text, so each mode set must replace
    // the numbers of the one before: on the VGA, mode 18 has 1 page and mode 16 straight after it
    // must report 2.
    for (std::size_t i = 0; i < std::size(modes); ++i) {
      const Mode& mode = modes[i];
      const int pages = card.pages[i];
      EXPECT_EQ(adapter.HasMode(mode.number), pages > 0) << "mode " << mode.number;
      EXPECT_EQ(adapter.SetMode(mode.number), pages > 0) << "mode " << mode.number;
      if (pages == 0) continue;
      const VideoConfig c = adapter.Config();
      EXPECT_EQ(c.videoMode, mode.number);
      EXPECT_EQ(c.pixelWidth, mode.width) << "mode " << mode.number;
      EXPECT_EQ(c.pixelHeight, mode.height) << "mode " << mode.number;
      EXPECT_EQ(c.colourCount, mode.colours) << "mode " << mode.number;
      EXPECT_EQ(c.pageCount, pages) << "mode " << mode.number;
      EXPECT_EQ(c.videoMemory, card.memoryKB);
    }
  }
  // An unknown name gives an empty optional, and so does a known one in capitals: the match is
  // exact.
  EXPECT_FALSE(AdapterKindFromName("tandy").has_value());
  EXPECT_FALSE(AdapterKindFromName("VGA").has_value());
}

TEST(Adapter, ReportsTheCurrentModeAndCard) {
  Adapter vga(AdapterKind::Vga, 256);
  VideoConfig text = vga.Config();
  EXPECT_EQ(text.adapter, 8);
  // Text mode has no pixels, so the width is 0 and the size is given in columns and rows instead.
  EXPECT_EQ(text.pixelWidth, 0);
  EXPECT_EQ(text.textColumns, 80);
  EXPECT_EQ(text.textRows, 25);
  EXPECT_EQ(text.videoMode, 3);
  EXPECT_EQ(text.videoMemory, 256);

  ASSERT_TRUE(vga.SetMode(16));
  const VideoConfig c = vga.Config();
  EXPECT_EQ(c.pixelWidth, 640);
  EXPECT_EQ(c.pixelHeight, 350);
  EXPECT_EQ(c.colourCount, 16);
  EXPECT_EQ(c.bitsPerPixel, 4);
  EXPECT_EQ(c.videoMode, 16);
  EXPECT_EQ(c.monitor, kMonitorAnalogueColour);

  // A refused mode number must leave the current mode as it was, while -1 below is accepted and
  // goes back to text, reported as mode 3.
  EXPECT_FALSE(vga.SetMode(13));
  EXPECT_EQ(vga.Config().videoMode, 16);
  ASSERT_TRUE(vga.SetMode(-1));
  EXPECT_EQ(vga.Config().videoMode, 3);

  const std::pair<AdapterKind, int> codes[] = {
      {AdapterKind::Vga, 8},  {AdapterKind::Ega, 4},       {AdapterKind::Mcga, 16},
      {AdapterKind::Cga, 2},  {AdapterKind::Olivetti, 66}, {AdapterKind::Hercules, 32},
      {AdapterKind::Mono, 1},
  };
  // The memory is 64 KB whatever the card, so the code must follow from the kind alone.
  for (const auto& [kind, code] : codes) EXPECT_EQ(Adapter(kind, 64).Config().adapter, code);
}

TEST(Adapter, ShowsTheStandardColours) {
  // The sixteen colours of the 16-colour modes, the four palettes of the 320x200 mode (colours 1
  // to 3; 0 is the background) and the two-colour mode's white.
  const Rgb sixteen[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
  };
  const Rgb fourColour[4][3] = {
      {{0x00, 0xAA, 0x00}, {0xAA, 0x00, 0x00}, {0xAA, 0x55, 0x00}},  // green, red, brown
      {{0x00, 0xAA, 0xAA}, {0xAA, 0x00, 0xAA}, {0xAA, 0xAA, 0xAA}},  // cyan, magenta, grey
      {{0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0x55}},
      {{0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}},
  };
  for (int mode : {18, 16}) {
    Adapter vga(AdapterKind::Vga, 512);
    ASSERT_TRUE(vga.SetMode(mode));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(vga.Palette()[i], sixteen[i]) << mode << ": " << i;
  }

  Adapter cga(AdapterKind::Cga, 16);
  ASSERT_TRUE(cga.SetMode(4));
  EXPECT_EQ(cga.PaletteNumber(), 1) << "the palette a mode set starts with";
  for (int palette = 0; palette < 4; ++palette) {
    cga.SelectPalette(palette);
    EXPECT_EQ(cga.Palette()[0], (Rgb{0, 0, 0}));
    // The table leaves out colour 0, hence the shift by one: colour 3 of palette 2 is
    // fourColour[2][2].
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(cga.Palette()[i], fourColour[palette][i - 1]) << palette;
  }

  Adapter hercules(AdapterKind::Hercules, 64);
  ASSERT_TRUE(hercules.SetMode(6));
  EXPECT_EQ(hercules.Palette()[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(hercules.Palette()[1], (Rgb{0xFF, 0xFF, 0xFF}));
  // The number is read as red, green and blue from the highest byte down, and the palette shows it
  // at once, without another mode set.
  hercules.SetBackground(0x123456);
  EXPECT_EQ(hercules.Palette()[0], (Rgb{0x12, 0x34, 0x56}));
}

TEST(Adapter, ReplacesAColourAboveTheHighestByTheHighest) {
  struct Case {
    int mode, asked, got;
  };
  // The highest colour is 15, 3 or 1 by mode. A negative number also becomes the highest, not 0.
  const Case cases[] = {{16, 4, 4}, {16, 15, 15}, {16, 16, 15}, {4, 3, 3},   {4, 4, 3},
                        {6, 3, 1},  {6, 1, 1},    {6, 0, 0},    {16, -1, 15}};
  for (const Case& c : cases) {
    // A new adapter for each case keeps an earlier colour from passing for the right answer: 3 and
    // then 4 in mode 4 both expect 3.
    Adapter vga(AdapterKind::Vga, 256);
    vga.SetMode(c.mode);
    vga.SetColour(c.asked);
    EXPECT_EQ(vga.Colour(), c.got) << c.mode << " " << c.asked;
  }
}

TEST(Adapter, ClearsAndDrawsOnTheActivePageOnly) {
  Adapter ega(AdapterKind::Ega, 256);
  ega.SetMode(16);
  ega.SetColour(1);
  for (int page : {0, 1}) {
    ega.SetActivePage(page);
    ega.MoveTo(0, 0);
    ega.LineTo(639, 349);
  }
  ega.SetActivePage(1);
  ega.ClearActivePage();
  // A page is one byte a pixel, row after row, so counting the bytes equal to 1 counts the pixels
  // drawn in colour 1.
  const auto lit = [&](int page) {
    const std::uint8_t* p = ega.PagePixels(page);
    return std::count(p, p + 640 * 350, 1);
  };
  // The diagonal is wider than it is high and so has one pixel in each column, 640 in all. The
  // page that was not active keeps them.
  EXPECT_EQ(lit(0), 640);
  EXPECT_EQ(lit(1), 0);
  // Clearing leaves the current point at the end of the last line; it does not go back to the
  // corner.
  EXPECT_EQ(ega.CurrentX(), 639);
  EXPECT_EQ(ega.CurrentY(), 349);
  // A page number the mode lacks changes nothing.
  ega.SetActivePage(2);
  EXPECT_EQ(ega.ActivePage(), 1);
}

// The adapter skips a line already drawn in the same colour on the same page; whatever could
// have changed that line's pixels since must make it draw the line again.
TEST(Adapter, DrawsALineAgainAfterAnythingThatMayHaveChangedItsPixels) {
  const std::pair<const char*, void (*)(Adapter&)> betweens[] = {
      {"another colour across it",
       [](Adapter& a) {
         // The vertical at x = 55 meets the first line at y = 10 + 45 * 30 / 90 = 25 and takes
         // that pixel. Colour 1 must come back afterwards, as the line is redrawn and counted in
         // it.
         a.SetColour(2);
         a.MoveTo(55, 0);
         a.LineTo(55, 60);
         a.SetColour(1);
       }},
      {"a clear", [](Adapter& a) { a.ClearActivePage(); }},
      {"a write to the page", [](Adapter& a) { a.PagePixels(0)[10 * 640 + 10] = 0; }},
      {"another page", [](Adapter& a) { a.SetActivePage(1); }},
      {"the mode set again",
       [](Adapter& a) {
         a.SetMode(16);
         a.SetColour(1);
       }},
  };
  for (const auto& [name, between] : betweens) {
    Adapter ega(AdapterKind::Ega, 256);
    ega.SetMode(16);
    ega.SetColour(1);
    ega.MoveTo(10, 10);
    ega.LineTo(100, 40);
    between(ega);
    ega.MoveTo(10, 10);
    ega.LineTo(100, 40);
    // The active page is read rather than page 0, because one of the steps between moves to page
    // 1, where the line has not been drawn yet.
    const std::uint8_t* p = ega.PagePixels(ega.ActivePage());
    // From x = 10 to 100 is 91 columns with one pixel each. A line wrongly skipped would leave 90
    // after the crossing and 0 after the clear.
    EXPECT_EQ(std::count(p, p + 640 * 350, 1), 91) << name;
  }
}

TEST(Adapter, KeepsTheLastPictureAfterTheReturnToText) {
  Adapter vga(AdapterKind::Vga, 256);
  EXPECT_EQ(vga.ShownPixels(), nullptr);
  vga.SetMode(16);
  vga.SetActivePage(1);
  vga.SetColour(4);
  vga.MoveTo(10, 10);
  // A line to its own starting point still draws that one pixel.
  vga.LineTo(10, 10);
  // The dot is on page 1, so page 1 must also be the visual page for ShownPixels to hold it.
  vga.SetVisualPage(1);
  vga.SetMode(-1);
  ASSERT_NE(vga.ShownPixels(), nullptr);
  EXPECT_EQ(vga.ShownMode()->number, 16);
  EXPECT_EQ(vga.ShownPixels()[10 * 640 + 10], 4);
}

TEST(TextScreen, WritesLinesAndScrollsAtTheBottom) {
  TextScreen text;
  text.WriteLine("first");
  text.WriteLine(std::string(85, 'x'));  // wraps onto the next row
  EXPECT_EQ(text.Row(0).substr(0, 6), "first ");
  EXPECT_EQ(text.Row(1), std::string(80, 'x'));
  EXPECT_EQ(text.Row(2).substr(0, 6), "xxxxx ");
  EXPECT_EQ(text.CursorRow(), 3);
  for (int i = 0; i < 30; ++i) text.WriteLine("line " + std::to_string(i));
  EXPECT_EQ(text.Row(24), std::string(80, ' '));
  EXPECT_EQ(text.Row(23).substr(0, 8), "line 29 ");
  EXPECT_EQ(text.CursorRow(), 24);
  text.Clear();
  EXPECT_EQ(text.Row(23), std::string(80, ' '));
  EXPECT_EQ(text.CursorRow(), 0);
  EXPECT_EQ(text.CursorColumn(), 0);
}
