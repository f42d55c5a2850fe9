// The window's texture brought up to date from the part of each page that may have changed: it
// shows, through SDL's software renderer, exactly the page in its palette's colours.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frontends/window/texture_update.h"
#include "present/shown_screen.h"
#include "support/program_harness.h"

namespace {

// A streaming texture of the mode's size, drawn 1:1 onto a surface by the software renderer.
class SoftwareScreen {
 public:
  SoftwareScreen(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ != nullptr) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
    }
  }
  ~SoftwareScreen() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  bool Ready() const { return texture_ != nullptr; }
  SDL_Texture* Texture() const { return texture_; }

  // What the texture shows, as ARGB pixels row by row.
  std::vector<std::uint32_t> Shown() {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width_ * height_));
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width_ * 4);
    return pixels;
  }

 private:
  int width_;
  int height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

TEST(WindowTexture, ShowsEveryPageInItsColoursFromThePartThatChanged) {
  struct Case {
    AdapterKind kind;
    const char* script;
  };
  // Page flips on the VGA, one page on the CGA; turns, zooms, views, the axes and a second image.
  const Case cases[] = {
      {AdapterKind::Vga, "{Enter}111222ZZ333O44PP5B66UUU7R8899ASDFGHJKL;'[1111ZZZZ2222"},
      {AdapterKind::Cga, "{Enter}1234567890ZZPO-=BUU1111R5555OB6666"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<SoftwareScreen> screen;
    ShownPageCopy copy;
    ScreenComposer composer;
    int pages = 0;
    long changedPixels = 0;
    long pagePixels = 0;
    RunScript(c.script, c.kind, 0, false, [&](const Adapter& adapter) {
      if (::testing::Test::HasFatalFailure()) return;
      const GraphicsMode* mode = adapter.ShownMode();
      if (screen == nullptr) {
        screen = std::make_unique<SoftwareScreen>(mode->width, mode->height);
        ASSERT_TRUE(screen->Ready()) << SDL_GetError();
      }
      ShownPageCopy probe = copy;
      const PageArea area = adapter.TakeShownPage(probe);
      changedPixels += static_cast<long>(area.width) * area.height;
      pagePixels += static_cast<long>(mode->width) * mode->height;
      const ShownScreen shown = composer.Take(adapter, ScreenRequest{}, &copy);
      ASSERT_TRUE(UploadScreenArea(screen->Texture(), shown.picture, shown.changed))
          << SDL_GetError();
      // Each pixel's colour from the palette, opaque.
      std::vector<std::uint32_t> expected;
      for (int i = 0; i < mode->width * mode->height; ++i) {
        const Rgb c = adapter.Palette()[adapter.ShownPixels()[i]];
        expected.push_back(0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
      }
      ASSERT_EQ(screen->Shown(), expected) << c.script << ": page " << pages;
      ++pages;
    });
    EXPECT_GT(pages, 30) << c.script;
    // Most pages changed in part only.
    EXPECT_LT(changedPixels * 2, pagePixels) << c.script;
  }
}

}  // namespace
