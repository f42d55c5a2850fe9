// The window's icon, decoded with libpng from the PNG built into the module.
#include "frontends/window/window_icon.h"

#include <png.h>

#include <cstddef>
#include <vector>

// The 64x64 icon of packaging/icons, embedded at build time.
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

void SetProgramIcon(SDL_Window* window) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, kWindowIconPng, kWindowIconPngSize) == 0) return;
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return;
  }
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                         width * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);  // copied into the window's property at once
  SDL_FreeSurface(icon);
}
