// The sixel encoder: bands of six pixel rows, each colour of a band as one line of sixels.
#include "frontends/terminal/sixel_picture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kColours = 16;
// Header and palette: DCS, raster attributes, and 16 registers of up to "#15;2;100;100;100".
constexpr std::size_t kBytesOfHeader = 64 + kColours * 20;
// Where a band's colour line is longest, every column is a sixel of its own.
constexpr std::size_t kBytesOfLine = 8;

}  // namespace

int SixelPercent(std::uint8_t value) {
  int best = 0;
  int bestDistance = 1 << 20;
  for (int percent = 0; percent <= 100; ++percent) {
    const int distance = std::abs((percent * 255 + 50) / 100 - value);
    if (distance < bestDistance) {
      best = percent;
      bestDistance = distance;
    }
  }
  return best;
}

void SixelEncoder::Reserve(int width, int height) {
  width_ = std::max(width, 0);
  const std::size_t bands = (static_cast<std::size_t>(std::max(height, 0)) + 5) / 6;
  bands_.assign(static_cast<std::size_t>(width_) * kColours, 0);
  buffer_.assign(
      kBytesOfHeader + bands * kColours * (static_cast<std::size_t>(width_) + kBytesOfLine), '\0');
}

void SixelEncoder::AppendRun(char sixel, int count) {
  // "!n" and the sixel is shorter from four on.
  if (count >= 4) {
    buffer_[used_++] = '!';
    AppendNumber(static_cast<unsigned>(count));
    buffer_[used_++] = sixel;
    return;
  }
  for (int i = 0; i < count; ++i) buffer_[used_++] = sixel;
}

std::string_view SixelEncoder::Encode(const std::uint8_t* pixels, int pitch, int width, int height,
                                      const std::array<Rgb, 16>& palette) {
  used_ = 0;
  if (width <= 0 || height <= 0 || width > width_) return {};
  // DCS P1 ; P2 ; P3 q: 1:1 pixels (P1 0 and the raster attributes), and P2 1: bits not set
  // leave what the terminal shows, so that a band below the picture's last row changes nothing.
  Append("\x1bP0;1;0q\"1;1;");
  AppendNumber(static_cast<unsigned>(width));
  Append(";");
  AppendNumber(static_cast<unsigned>(height));
  for (int colour = 0; colour < kColours; ++colour) {
    const Rgb rgb = palette[static_cast<std::size_t>(colour)];
    Append("#");
    AppendNumber(static_cast<unsigned>(colour));
    Append(";2;");
    AppendNumber(static_cast<unsigned>(SixelPercent(rgb.r)));
    Append(";");
    AppendNumber(static_cast<unsigned>(SixelPercent(rgb.g)));
    Append(";");
    AppendNumber(static_cast<unsigned>(SixelPercent(rgb.b)));
  }
  const auto columns = static_cast<std::size_t>(width);
  for (int top = 0; top < height; top += 6) {
    std::fill(bands_.begin(), bands_.begin() + static_cast<std::ptrdiff_t>(columns * kColours), 0);
    unsigned present = 0;  // the colours of the band, a bit each
    const int rows = std::min(6, height - top);
    for (int row = 0; row < rows; ++row) {
      const std::uint8_t* line = pixels + static_cast<std::ptrdiff_t>(top + row) * pitch;
      const auto bit = static_cast<std::uint8_t>(1u << row);
      for (std::size_t x = 0; x < columns; ++x) {
        const unsigned colour = line[x] & 0x0F;
        bands_[colour * columns + x] |= bit;
        present |= 1u << colour;
      }
    }
    if (top > 0) Append("-");
    bool first = true;
    for (int colour = 0; colour < kColours; ++colour) {
      if ((present & (1u << colour)) == 0) continue;
      const std::uint8_t* bits = bands_.data() + static_cast<std::size_t>(colour) * columns;
      // The columns after the colour's last are left out: a line ends where it ends.
      std::size_t end = columns;
      while (end > 0 && bits[end - 1] == 0) --end;
      if (!first) Append("$");
      first = false;
      Append("#");
      AppendNumber(static_cast<unsigned>(colour));
      for (std::size_t x = 0; x < end;) {
        std::size_t next = x + 1;
        while (next < end && bits[next] == bits[x]) ++next;
        AppendRun(static_cast<char>('?' + bits[x]), static_cast<int>(next - x));
        x = next;
      }
    }
  }
  Append("\x1b\\");
  return {buffer_.data(), used_};
}
