// The smooth look's lines: full colour within the line's width, blended at its edge by how far
// inside a pixel's centre lies, nothing beyond; the second image and the axes over the first
// image whatever order the page drew them in; the next drawing clears what the last one inked.
#include "present/smooth_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kBlue = 0xFF0000AAu;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kCyan = 0xFF00AAAAu;

PixelColours Colours() {
  PixelColours colours{};
  colours.fill(kBlack);
  colours[1] = kBlue;
  colours[3] = kCyan;
  colours[4] = kRed;
  return colours;
}

PageLine Line(double x0, double y0, double x1, double y1, int colour, LineImage image) {
  return PageLine{{x0, y0}, {x1, y1}, 0, 0, 0, 0, static_cast<std::uint8_t>(colour), image, {}};
}

struct Screen {
  int width, height;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Screen Draw(SmoothPicture& smooth, const std::vector<PageLine>& lines, Screen screen,
            PageArea* changed = nullptr) {
  const PageArea area = smooth.Draw(PageLines{lines.data(), static_cast<int>(lines.size()), true},
                                    10, 10, Colours(), screen.pixels.data(), screen.width * 4);
  if (changed != nullptr) *changed = area;
  return screen;
}

}  // namespace

TEST(SmoothPicture, FullWithinTheWidthBlendedAtItsEdgeNothingBeyond) {
  // A 10 x 10 page on 25 x 25 pixels: lines 2.5 pixels wide, the page's row 5 at y = 13.75.
  SmoothPicture smooth;
  smooth.Resize(25, 25);
  const Screen shown = Draw(smooth, {Line(2, 5, 7, 5, 4, LineImage::Ordinary)},
                            Screen{25, 25, std::vector<std::uint32_t>(625, 0)});
  struct Case {
    int y;
    std::uint32_t pixel;
  };
  // Row centres 0.25 and 0.75 from the line are inside it, 1.25 is half inside, 1.75 is out.
  const Case cases[] = {{13, kRed}, {14, kRed}, {12, 0xFF7F0000u}, {15, kBlack}, {11, kBlack}};
  for (const Case& c : cases) EXPECT_EQ(shown.At(12, c.y), c.pixel) << "row " << c.y;
  // The round end about (7, 5), at (18.75, 13.75): column 18's centre is inside it, column 19's
  // nearly all, column 20's at the edge and out.
  EXPECT_EQ(shown.At(18, 13), kRed);
  EXPECT_EQ(shown.At(19, 13), 0xFFF40000u);
  EXPECT_EQ(shown.At(20, 13), kBlack);
}

TEST(SmoothPicture, TheAxesAndTheSecondImageLieOverTheFirstWhateverTheOrder) {
  SmoothPicture smooth;
  smooth.Resize(25, 25);
  // Drawn axes first, then the second image, then the first image, all crossing at page (5, 5).
  const std::vector<PageLine> lines = {
      Line(5, 1, 5, 9, 3, LineImage::Axes),
      Line(1, 1, 9, 9, 4, LineImage::Second),
      Line(1, 5, 9, 5, 1, LineImage::Ordinary),
  };
  const Screen shown = Draw(smooth, lines, Screen{25, 25, std::vector<std::uint32_t>(625, 0)});
  EXPECT_EQ(shown.At(13, 13), kCyan);  // all three cross here
  EXPECT_EQ(shown.At(6, 6), kRed);     // the second image alone
  EXPECT_EQ(shown.At(20, 13), kBlue);  // the first image alone
  EXPECT_EQ(shown.At(6, 13), kBlue);   // on the first image, off the others
}

TEST(SmoothPicture, TheNextDrawingClearsWhatTheLastInkedAndSaysWhere) {
  SmoothPicture smooth;
  smooth.Resize(25, 25);
  PageArea changed;
  Screen screen = Draw(smooth, {Line(2, 5, 7, 5, 4, LineImage::Ordinary)},
                       Screen{25, 25, std::vector<std::uint32_t>(625, 0x12345678u)}, &changed);
  // The first drawing paints everything, the background too.
  EXPECT_EQ(changed, (PageArea{0, 0, 25, 25}));
  EXPECT_EQ(screen.At(0, 0), kBlack);
  screen = Draw(smooth, {}, screen, &changed);
  for (const std::uint32_t pixel : screen.pixels) ASSERT_EQ(pixel, kBlack);
  // What the line reached: columns 4 to 20, rows 11 to 15 at most.
  EXPECT_LE(changed.x, 5);
  EXPECT_LE(changed.y, 12);
  EXPECT_GE(changed.x + changed.width, 20);
  EXPECT_GE(changed.y + changed.height, 15);
  EXPECT_LE(changed.width * changed.height, 20 * 6);
}
