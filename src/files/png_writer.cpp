// PNG output with libpng: an 8-bit palette image.
#include "files/png_writer.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "files/output_file.h"

namespace {

// libpng's faults end the encoding without a word of libpng's own: the caller gives the one line.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

bool EncodePng(std::FILE* file, const IndexedPicture& picture) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::array<png_color, 16> colours{};
  for (int i = 0; i < picture.colours; ++i) {
    colours[static_cast<std::size_t>(i)] = {picture.palette[i].r, picture.palette[i].g,
                                            picture.palette[i].b};
  }
  png_set_PLTE(png, info, colours.data(), picture.colours);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const IndexedPicture& picture, std::string& error) {
  return WriteFileBy(
      path,
      [&picture](std::FILE* file) -> std::string {
        if (EncodePng(file, picture)) return {};
        // A write that failed stops the encoder: its reason is the one to give.
        return std::ferror(file) != 0 ? std::strerror(errno) : "the PNG encoder failed";
      },
      error);
}
