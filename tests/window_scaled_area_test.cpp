// The PC's look on the window surface: a picture scaled by the nearest pixel, all of it or only a
// changed part, is exactly what SDL's software renderer makes of the same picture as a texture
// copied into the screen area, at whole and at other scales, larger and smaller.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "frontends/window/scaled_area.h"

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

TEST(WindowScaledArea, DrawsWhatTheSoftwareRendererShowsWholeAndAPartAtATime) {
  const Scale scales[] = {
      {640, 350, 869, 652},    // the VGA's page in a window of its own choice
      {640, 350, 1440, 1080},  // full screen on 1920x1080
      {640, 480, 2560, 1920},  // four times
      {640, 480, 640, 480},    // its own size
      {1280, 350, 1224, 459},  // the pair side by side, a little narrower than itself
      {320, 200, 1001, 751},   // odd sizes
      {720, 400, 1224, 918},   // the text screen
      {7, 5, 23, 17},
  };
  std::mt19937 random(26);
  for (const Scale& s : scales) {
    SCOPED_TRACE(testing::Message()
                 << s.width << "x" << s.height << " to " << s.targetWidth << "x" << s.targetHeight);
    ScaledArea scaled;
    scaled.Resize(s.width, s.height, s.targetWidth, s.targetHeight);
    ASSERT_EQ(scaled.Width(), s.targetWidth);
    ASSERT_EQ(scaled.Height(), s.targetHeight);
    std::vector<std::uint32_t> picture = RandomPicture(s.width, s.height, random);
    std::vector<std::uint32_t> target(static_cast<std::size_t>(s.targetWidth * s.targetHeight));
    const PageArea whole =
        scaled.Draw(picture.data(), s.width * 4, PageArea{0, 0, s.width, s.height}, target.data(),
                    s.targetWidth * 4);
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
      const PageArea drawn =
          scaled.Draw(picture.data(), s.width * 4, part, target.data(), s.targetWidth * 4);
      EXPECT_FALSE(drawn.Empty());
      ASSERT_EQ(Differences(target, RendererScaled(picture, s.width, s.height, s.targetWidth,
                                                   s.targetHeight)),
                0);
    }
  }
}

TEST(WindowScaledArea, DrawsOnlyTheTargetPixelsOfThePart) {
  // Three times as large: source pixel (2, 1) fills target pixels 6..8 by 3..5.
  ScaledArea scaled;
  scaled.Resize(4, 3, 12, 9);
  const std::vector<std::uint32_t> picture(12, 0xFF00FF00u);
  std::vector<std::uint32_t> target(12 * 9, 0);
  EXPECT_EQ(scaled.Draw(picture.data(), 16, PageArea{2, 1, 1, 1}, target.data(), 12 * 4),
            (PageArea{6, 3, 3, 3}));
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
}

}  // namespace
