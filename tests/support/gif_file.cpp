// GIF reading with DGifSlurp.
#include "support/gif_file.h"

#include <gif_lib.h>

// Reads a GIF with giflib and replays its frames on one screen. ReadGif notes the delay and area
// of each frame, paints its pixels over what earlier frames left, and copies the screen after the
// first frame and at the end. On request it also stores ScreenDigest's value after each frame, so
// that long movies can be compared without keeping every picture. A file that cannot be read or
// composed comes back with ok false and a reason in error.
std::uint64_t ScreenDigest(const RgbPicture& screen) {
  std::uint64_t digest = 0xCBF29CE484222325;
  for (const Rgb& c : screen.pixels) {
    for (std::uint8_t byte : {c.r, c.g, c.b}) digest = (digest ^ byte) * 0x100000001B3;
  }
  return digest;
}

GifMovie ReadGif(const std::string& path, bool digests) {
  GifMovie movie;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    movie.error = GifErrorString(error);
    return movie;
  }
  if (DGifSlurp(gif) == GIF_ERROR) {
    movie.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return movie;
  }
  movie.width = gif->SWidth;
  movie.height = gif->SHeight;
  movie.frameCount = gif->ImageCount;
  RgbPicture screen{movie.width, movie.height,
                    std::vector<Rgb>(static_cast<std::size_t>(movie.width * movie.height))};
  bool fits = true;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& desc = image.ImageDesc;
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    movie.delays.push_back(control.DelayTime);
    movie.areas.push_back({desc.Left, desc.Top, desc.Width, desc.Height});
    // A frame's own colour map goes before the one shared by the file; both may be absent, which
    // is caught below.
    const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    // Every frame is drawn over what the frames before it left.
    const bool kept =
        control.DisposalMode == DISPOSAL_UNSPECIFIED || control.DisposalMode == DISPOSE_DO_NOT;
    if (!kept || colours == nullptr || desc.Left + desc.Width > movie.width ||
        desc.Top + desc.Height > movie.height) {
      fits = false;
      // The frame that stops the loop already has its delay and area recorded, but gets no digest.
      break;
    }
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const int index = image.RasterBits[y * desc.Width + x];
        // A transparent pixel shows what the earlier frames left there.
        if (index == control.TransparentColor) continue;
        if (index >= colours->ColorCount) {
          fits = false;
          // Only ok is lost here; the remaining pixels and frames are still drawn.
          continue;
        }
        const GifColorType c = colours->Colors[index];
        // On a screen 100 wide, pixel (3, 1) of a frame at left 10, top 2 lands at 3 * 100 + 10 +
        // 3 = 313.
        screen.pixels[static_cast<std::size_t>((desc.Top + y) * movie.width + desc.Left + x)] =
            Rgb{c.Red, c.Green, c.Blue};
      }
    }
    if (i == 0) movie.first = screen;
    if (digests) movie.digests.push_back(ScreenDigest(screen));
  }
  movie.last = screen;
  DGifCloseFile(gif, &error);
  movie.ok = fits && movie.frameCount > 0;
  if (!fits)
    movie.error = "a frame lies outside the screen, has a colour outside its map or is disposed of";
  return movie;
}
