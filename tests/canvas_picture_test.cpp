// The canvas's picture: its own size where the canvas is a whole multiple of it, scaled sharply
// to the canvas's size where it is larger but no whole multiple, and scaled down without a lost
// line where it is smaller.
#include "frontends/web/canvas_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// The canvas pixel whose span of `in` source pixels, of `out` canvas pixels in all, holds `at`.
int CoveringPixel(int at, int in, int out) { return ((at + 1) * out + in - 1) / in - 1; }

constexpr std::array<Rgb, 4> kPalette = {
    {{0, 0, 0}, {10, 20, 30}, {200, 100, 50}, {255, 255, 255}}};

struct Converted {
  CanvasSize size;
  std::vector<std::uint8_t> rgba;
  // The colour number at (x, y), found back through the palette.
  int At(int x, int y) const {
    const std::uint8_t* p = &rgba[static_cast<std::size_t>(4 * (y * size.width + x))];
    for (int i = 0; i < 4; ++i) {
      if (p[0] == kPalette[i].r && p[1] == kPalette[i].g && p[2] == kPalette[i].b && p[3] == 255)
        return i;
    }
    return -1;
  }
};

Converted Convert(const std::vector<std::uint8_t>& pixels, int width, int height,
                  CanvasSize target) {
  const IndexedPicture picture{pixels.data(), width, height, kPalette.data(), 4};
  Converted out;
  CanvasPicture canvas;
  out.size = canvas.Convert(picture, target, out.rgba);
  return out;
}

TEST(CanvasPictureTest, AWholeMultipleGetsThePictureAtItsOwnSizeAndAnotherSizeItScaledSharply) {
  std::vector<std::uint8_t> pixels(640 * 350);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 % 4);
  for (const CanvasSize target : {CanvasSize{640, 350}, CanvasSize{1920, 1400}}) {
    const Converted out = Convert(pixels, 640, 350, target);
    ASSERT_EQ(out.size.width, 640);
    ASSERT_EQ(out.size.height, 350);
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) ASSERT_EQ(out.At(x, y), pixels[y * 640 + x]) << x << "," << y;
    }
  }
  // 1.47 device pixels to the CSS pixel, and a canvas of 1920x1440: the canvas's own size, each
  // pixel as the page's pixels at their size scaled sharply make it.
  const Converted own = Convert(pixels, 640, 350, CanvasSize{640, 350});
  for (const CanvasSize target : {CanvasSize{941, 705}, CanvasSize{1920, 1440}}) {
    SCOPED_TRACE(testing::Message() << target.width << "x" << target.height);
    const Converted out = Convert(pixels, 640, 350, target);
    ASSERT_EQ(out.size.width, target.width);
    ASSERT_EQ(out.size.height, target.height);
    SharpScaling sharp;
    sharp.Resize(640, 350, target.width, target.height);
    std::vector<std::uint32_t> from(640 * 350);
    std::memcpy(from.data(), own.rgba.data(), from.size() * 4);
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(target.width * target.height));
    sharp.Draw(from.data(), 640 * 4, PageArea{0, 0, 640, 350}, scaled.data(), target.width * 4);
    ASSERT_EQ(std::memcmp(scaled.data(), out.rgba.data(), scaled.size() * 4), 0);
  }
}

TEST(CanvasPictureTest, ScaledDownEveryLineStaysVisible) {
  // One-pixel lines at every place, one direction at a time: a canvas a third of the size (and
  // of an uneven ratio) still shows each line where it falls, and nothing where there is none.
  constexpr int kWidth = 640;
  constexpr int kHeight = 480;
  for (const CanvasSize target : {CanvasSize{213, 160}, CanvasSize{320, 480}, CanvasSize{97, 61}}) {
    for (int line = 0; line < kWidth; line += 37) {
      std::vector<std::uint8_t> pixels(kWidth * kHeight);
      for (int y = 0; y < kHeight; ++y) pixels[y * kWidth + line] = 2;
      const Converted out = Convert(pixels, kWidth, kHeight, target);
      ASSERT_EQ(out.size.width, target.width);
      const int column = CoveringPixel(line, kWidth, out.size.width);
      for (int y = 0; y < out.size.height; ++y) {
        for (int x = 0; x < out.size.width; ++x) {
          ASSERT_EQ(out.At(x, y), x == column ? 2 : 0) << line << " at " << x << "," << y;
        }
      }
    }
    for (int line = 0; line < kHeight; line += 29) {
      std::vector<std::uint8_t> pixels(kWidth * kHeight);
      for (int x = 0; x < kWidth; ++x) pixels[line * kWidth + x] = 3;
      const Converted out = Convert(pixels, kWidth, kHeight, target);
      const int row = CoveringPixel(line, kHeight, out.size.height);
      for (int x = 0; x < out.size.width; ++x) ASSERT_EQ(out.At(x, row), 3) << line;
    }
  }
}

TEST(CanvasPictureTest, ALitPixelWinsOverTheBackgroundAndOnlyThatDirectionShrinks) {
  // The background colour 0 is not black here: lit means a colour other than 0.
  std::array<Rgb, 4> palette = kPalette;
  palette[0] = {0, 0, 170};
  std::vector<std::uint8_t> pixels(8 * 4, 0);
  pixels[1 * 8 + 5] = 1;  // one lit pixel in the right half, second row
  const IndexedPicture picture{pixels.data(), 8, 4, palette.data(), 4};
  std::vector<std::uint8_t> rgba;
  CanvasPicture canvas;
  const CanvasSize size = canvas.Convert(picture, CanvasSize{2, 100}, rgba);
  ASSERT_EQ(size.width, 2);
  ASSERT_EQ(size.height, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 2; ++x) {
      const std::uint8_t* p = &rgba[static_cast<std::size_t>(4 * (y * 2 + x))];
      const Rgb expected = (x == 1 && y == 1) ? palette[1] : palette[0];
      EXPECT_EQ((Rgb{p[0], p[1], p[2]}), expected) << x << "," << y;
    }
  }
}

}  // namespace
