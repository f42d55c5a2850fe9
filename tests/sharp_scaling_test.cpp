// The PC's look scaled sharply: at whole multiples exactly what SDL's software renderer makes of
// the same picture as a texture scaled by the nearest pixel, all of it or a changed part at a
// time; at other scales every source pixel covering the same share of the target, with one band
// of blended pixels across each of its edges, and a changed part drawn alone as the whole.
#include "present/sharp_scaling.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// A texture of the picture's size copied by SDL's software renderer, with the nearest pixel, into
// a target of another size, as the window does when it draws through the renderer.
std::vector<std::uint32_t> RendererScaled(const std::vector<std::uint32_t>& picture, int width,
                                          int height, int targetWidth, int targetHeight) {
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(targetWidth * targetHeight));
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, targetWidth, targetHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  SDL_Texture* texture = renderer != nullptr
                             ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, width, height)
                             : nullptr;
  if (texture != nullptr) {
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_UpdateTexture(texture, nullptr, picture.data(), width * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(),
                         targetWidth * 4);
  }
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (surface != nullptr) SDL_FreeSurface(surface);
  return shown;
}

// Opaque pixels of random colours.
std::vector<std::uint32_t> RandomPicture(int width, int height, std::mt19937& random) {
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(width * height));
  for (std::uint32_t& pixel : picture) pixel = 0xFF000000u | (random() & 0xFFFFFFu);
  return picture;
}

// The count of pixels whose colours differ (the top byte aside, which an XRGB surface drops).
int Differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (((a[i] ^ b[i]) & 0xFFFFFFu) != 0) ++count;
  }
  return count + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

struct Scale {
  int width, height, targetWidth, targetHeight;
};

// Draws the whole picture at `target`, of the scaling's size; returns the rectangle drawn.
PageArea DrawWhole(SharpScaling& scaled, const std::vector<std::uint32_t>& picture, int width,
                   int height, std::vector<std::uint32_t>& target) {
  return scaled.Draw(picture.data(), width * 4, PageArea{0, 0, width, height}, target.data(),
                     scaled.Width() * 4);
}

// Draws a part of the picture into the target picture, at the part's place in it.
PageArea DrawPart(SharpScaling& scaled, const std::vector<std::uint32_t>& picture, int width,
                  const PageArea& part, std::vector<std::uint32_t>& target) {
  const PageArea at = scaled.Target(part);
  if (at.Empty()) return at;
  return scaled.Draw(picture.data(), width * 4, part,
                     target.data() + static_cast<std::ptrdiff_t>(at.y) * scaled.Width() + at.x,
                     scaled.Width() * 4);
}

TEST(SharpScaling, AtWholeMultiplesDrawsWhatTheSoftwareRendererShowsWholeAndAPartAtATime) {
  const Scale scales[] = {
      {640, 350, 1280, 700},   // the VGA's page twice
      {640, 480, 2560, 1920},  // four times
      {640, 480, 640, 480},    // its own size
      {1280, 350, 1280, 700},  // the pair side by side, twice as high
      {320, 200, 960, 600},    // three times
      {720, 400, 1440, 1200},  // the text screen, twice across and three times down
      {7, 5, 21, 25},
  };
  std::mt19937 random(26);
  for (const Scale& s : scales) {
    SCOPED_TRACE(testing::Message()
                 << s.width << "x" << s.height << " to " << s.targetWidth << "x" << s.targetHeight);
    SharpScaling scaled;
    scaled.Resize(s.width, s.height, s.targetWidth, s.targetHeight);
    ASSERT_EQ(scaled.Width(), s.targetWidth);
    ASSERT_EQ(scaled.Height(), s.targetHeight);
    EXPECT_TRUE(scaled.Whole());
    std::vector<std::uint32_t> picture = RandomPicture(s.width, s.height, random);
    std::vector<std::uint32_t> target(static_cast<std::size_t>(s.targetWidth * s.targetHeight));
    const PageArea whole = DrawWhole(scaled, picture, s.width, s.height, target);
    EXPECT_EQ(whole, (PageArea{0, 0, s.targetWidth, s.targetHeight}));
    ASSERT_EQ(Differences(target, RendererScaled(picture, s.width, s.height, s.targetWidth,
                                                 s.targetHeight)),
              0);
    // Parts of the picture change, one at a time, each drawn alone: a pixel, a corner, a band,
    // one in the middle, and one reaching past the picture's edge.
    const PageArea parts[] = {
        {s.width / 2, s.height / 3, 1, 1},   {0, 0, 3, 2},
        {0, s.height / 2, s.width, 2},       {s.width / 5, s.height / 4, s.width / 3, s.height / 2},
        {s.width - 2, s.height - 3, 10, 10},
    };
    for (const PageArea& part : parts) {
      SCOPED_TRACE(testing::Message() << "part at " << part.x << "," << part.y);
      for (int y = part.y; y < part.y + part.height && y < s.height; ++y) {
        for (int x = part.x; x < part.x + part.width && x < s.width; ++x) {
          picture[static_cast<std::size_t>(y * s.width + x)] = 0xFF000000u | (random() & 0xFFFFFFu);
        }
      }
      const PageArea drawn = DrawPart(scaled, picture, s.width, part, target);
      EXPECT_FALSE(drawn.Empty());
      ASSERT_EQ(Differences(target, RendererScaled(picture, s.width, s.height, s.targetWidth,
                                                   s.targetHeight)),
                0);
    }
  }
}

TEST(SharpScaling, DrawsOnlyTheTargetPixelsOfThePart) {
  // Three times as large: source pixel (2, 1) fills target pixels 6..8 by 3..5.
  SharpScaling scaled;
  scaled.Resize(4, 3, 12, 9);
  const std::vector<std::uint32_t> picture(12, 0xFF00FF00u);
  std::vector<std::uint32_t> target(12 * 9, 0);
  EXPECT_EQ(DrawPart(scaled, picture, 4, PageArea{2, 1, 1, 1}, target), (PageArea{6, 3, 3, 3}));
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 6 && x < 9 && y >= 3 && y < 6;
      EXPECT_EQ(target[static_cast<std::size_t>(y * 12 + x)], inside ? 0xFF00FF00u : 0u)
          << x << "," << y;
    }
  }
  // Nothing of the picture: nothing drawn.
  EXPECT_TRUE(scaled.Draw(picture.data(), 16, PageArea{4, 0, 2, 2}, target.data(), 48).Empty());
  EXPECT_TRUE(scaled.Draw(picture.data(), 16, PageArea{}, target.data(), 48).Empty());
  // 2.5 times as large: source column 1 spans target columns 2.5 to 5, so it blends into target
  // column 2, which it shares with column 0.
  scaled.Resize(4, 1, 10, 1);
  EXPECT_FALSE(scaled.Whole());
  EXPECT_EQ(scaled.Target(PageArea{1, 0, 1, 1}), (PageArea{2, 0, 3, 1}));
  EXPECT_EQ(scaled.Target(PageArea{0, 0, 1, 1}), (PageArea{0, 0, 3, 1}));
  EXPECT_EQ(scaled.Target(PageArea{3, 0, 5, 1}), (PageArea{7, 0, 3, 1}));
}

// How much of the white of one lit source pixel each target pixel along a side shows, in 255ths,
// where the side of `size` pixels is scaled to `targetSize` and every other pixel is black.
std::vector<int> LitShares(int size, int targetSize, int lit, bool across) {
  const int width = across ? size : 1;
  const int height = across ? 1 : size;
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(size), 0xFF000000u);
  picture[static_cast<std::size_t>(lit)] = 0xFFFFFFFFu;
  SharpScaling scaled;
  scaled.Resize(width, height, across ? targetSize : 1, across ? 1 : targetSize);
  std::vector<std::uint32_t> target(static_cast<std::size_t>(targetSize));
  DrawWhole(scaled, picture, width, height, target);
  std::vector<int> shares;
  for (const std::uint32_t pixel : target) shares.push_back(static_cast<int>(pixel & 0xFF));
  return shares;
}

TEST(SharpScaling, EveryPixelCoversTheSameShareWithOneBlendedBandAtEachEdge) {
  // Sides of the PC's pages in the windows and canvases people use: a 1366x768 window's 1024x768
  // screen area, a page at 1.47 device pixels per CSS pixel, a 748x561 picture, a 1920x1080
  // screen, and whole multiples, where every pixel is a block of its own colour.
  struct Side {
    int size, targetSize;
  };
  const Side sides[] = {{640, 1024}, {350, 768}, {640, 941}, {350, 705},  {640, 748}, {350, 561},
                        {480, 1080}, {200, 751}, {400, 918}, {640, 1280}, {200, 600}, {5, 7}};
  for (const Side& side : sides) {
    for (const bool across : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << side.size << " to " << side.targetSize << (across ? " across" : " down"));
      const double scale = static_cast<double>(side.targetSize) / side.size;
      const bool whole = side.targetSize % side.size == 0;
      for (int lit = 0; lit < side.size; ++lit) {
        const std::vector<int> shares = LitShares(side.size, side.targetSize, lit, across);
        int total = 0;
        int full = 0;
        int blended = 0;
        int first = -1;
        int last = -1;
        for (int t = 0; t < side.targetSize; ++t) {
          const int share = shares[static_cast<std::size_t>(t)];
          if (share == 0) continue;
          total += share;
          if (first < 0) first = t;
          last = t;
          (share == 255 ? full : blended) += 1;
        }
        ASSERT_NEAR(total / 255.0, scale, 2 / 255.0) << "pixel " << lit;
        // Its target pixels side by side: those wholly inside it, and at most one blended on each
        // side of them.
        ASSERT_EQ(last - first + 1, full + blended) << "pixel " << lit;
        ASSERT_LE(blended, 2) << "pixel " << lit;
        for (int t = first + 1; t < last; ++t) {
          ASSERT_EQ(shares[static_cast<std::size_t>(t)], 255) << "pixel " << lit << " at " << t;
        }
        const int blocks = static_cast<int>(std::floor(scale));
        if (whole) {
          ASSERT_EQ(full, blocks) << "pixel " << lit;
        } else {
          ASSERT_GE(full, blocks - 1) << "pixel " << lit;
          ASSERT_LE(full, blocks) << "pixel " << lit;
        }
      }
    }
  }
}

TEST(SharpScaling, AtOtherScalesAPartDrawnAloneIsThatPartOfTheWholeDrawnAnew) {
  const Scale scales[] = {
      {640, 350, 869, 652},    // the VGA's page in a window of its own choice
      {640, 350, 1440, 1080},  // full screen on 1920x1080
      {640, 350, 1024, 768},   // a 1366x768 screen
      {1280, 350, 1224, 459},  // the pair side by side, shrunk to 1224 across first
      {320, 200, 1001, 751},   // odd sizes
      {720, 400, 1224, 918},   // the text screen
      {640, 480, 640, 481},    // one row more than its own size
      {7, 5, 23, 17},
  };
  std::mt19937 random(27);
  for (const Scale& s : scales) {
    SCOPED_TRACE(testing::Message()
                 << s.width << "x" << s.height << " to " << s.targetWidth << "x" << s.targetHeight);
    const int width = std::min(s.width, s.targetWidth);
    SharpScaling scaled;
    scaled.Resize(width, s.height, s.targetWidth, s.targetHeight);
    EXPECT_FALSE(scaled.Whole());
    std::vector<std::uint32_t> picture = RandomPicture(width, s.height, random);
    std::vector<std::uint32_t> target(static_cast<std::size_t>(s.targetWidth * s.targetHeight));
    EXPECT_EQ(DrawWhole(scaled, picture, width, s.height, target),
              (PageArea{0, 0, s.targetWidth, s.targetHeight}));
    const PageArea parts[] = {
        {width / 2, s.height / 3, 1, 1},   {0, 0, 3, 2},
        {0, s.height / 2, width, 2},       {width / 5, s.height / 4, width / 3, s.height / 2},
        {width - 2, s.height - 3, 10, 10},
    };
    for (const PageArea& part : parts) {
      SCOPED_TRACE(testing::Message() << "part at " << part.x << "," << part.y);
      for (int y = part.y; y < part.y + part.height && y < s.height; ++y) {
        for (int x = part.x; x < part.x + part.width && x < width; ++x) {
          picture[static_cast<std::size_t>(y * width + x)] = 0xFF000000u | (random() & 0xFFFFFFu);
        }
      }
      EXPECT_FALSE(DrawPart(scaled, picture, width, part, target).Empty());
      std::vector<std::uint32_t> anew(target.size());
      DrawWhole(scaled, picture, width, s.height, anew);
      ASSERT_EQ(Differences(target, anew), 0);
    }
  }
}

}  // namespace
