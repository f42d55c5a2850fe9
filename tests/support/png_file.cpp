// PNG reading and writing with libpng's simplified API.
#include "support/png_file.h"

#include <png.h>

#include <cstdint>

// Moves pictures between PNG files and RgbPicture through a packed buffer of 8-bit RGB triples,
// leaving conversion from the file's own format to libpng. A failed read gives nullopt, not a
// partial picture.
std::optional<RgbPicture> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  // The format has to be set by now, since the macro sizes the buffer from it: a 4 by 2 picture
  // takes 4 * 2 * 3 = 24 bytes.
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return std::nullopt;
  RgbPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.reserve(bytes.size() / 3);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    picture.pixels.push_back(Rgb{bytes[i], bytes[i + 1], bytes[i + 2]});
  }
  return picture;
}

bool WritePng(const std::string& path, const RgbPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(picture.pixels.size() * 3);
  for (const Rgb& p : picture.pixels) bytes.insert(bytes.end(), {p.r, p.g, p.b});
  // The row stride of 0 means rows packed without padding.
  return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}
