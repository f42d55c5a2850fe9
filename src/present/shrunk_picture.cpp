// Indexed pictures as a screen's 32-bit pixels, whole, in part, or shrunk keeping every line.
#include "present/shrunk_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "present/colour_precedence.h"

void IndexedAreaToPixels(const IndexedPicture& picture, const PageArea& area,
                         const PixelColours& table, void* rows, int pitch) {
  // Copied: the stores into the rows could otherwise alias the colours and the picture's sizes.
  const PixelColours colours = table;
  const int width = picture.width;
  const int areaWidth = area.width;
  const int areaHeight = area.height;
  const std::uint8_t* from = picture.pixels + static_cast<std::ptrdiff_t>(area.y) * width + area.x;
  auto* row = static_cast<std::uint8_t*>(rows);
  for (int y = 0; y < areaHeight; ++y) {
    auto* to = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < areaWidth; ++x) to[x] = colours[from[x] & 0x0F];
    from += width;
    row += pitch;
  }
}

void ShrunkPicture::Resize(int pageWidth, int pageHeight, int areaWidth, int areaHeight) {
  pageWidth_ = std::max(pageWidth, 0);
  pageHeight_ = std::max(pageHeight, 0);
  width_ = std::clamp(areaWidth, std::min(pageWidth_, 1), pageWidth_);
  height_ = std::clamp(areaHeight, std::min(pageHeight_, 1), pageHeight_);
  // Block i of n over a page of size s: page pixels i * s / n up to (i + 1) * s / n, never empty
  // as n is at most s.
  columnOf_.assign(static_cast<std::size_t>(pageWidth_), 0);
  for (int i = 0; i < width_; ++i) {
    for (int x = i * pageWidth_ / width_; x < (i + 1) * pageWidth_ / width_; ++x) {
      columnOf_[static_cast<std::size_t>(x)] = i;
    }
  }
  rowStart_.resize(static_cast<std::size_t>(height_) + 1);
  for (int j = 0; j <= height_; ++j) {
    rowStart_[static_cast<std::size_t>(j)] = height_ == 0 ? 0 : j * pageHeight_ / height_;
  }
  ranks_.assign(static_cast<std::size_t>(width_), 0);
}

void ShrunkPicture::Convert(const IndexedPicture& picture, const PixelColours& table, void* rows,
                            int pitch) {
  if (width_ == pageWidth_ && height_ == pageHeight_) {
    IndexedAreaToPixels(picture, PageArea{0, 0, picture.width, picture.height}, table, rows, pitch);
    return;
  }
  const PixelColours colours = table;
  const std::uint8_t* pixels = picture.pixels;
  constexpr std::uint64_t kColourBits = 0x0F0F0F0F0F0F0F0Full;
  constexpr int kWord = static_cast<int>(sizeof(std::uint64_t));
  auto* row = static_cast<std::uint8_t*>(rows);
  for (int j = 0; j < height_; ++j) {
    // Colour 0 in every block, so that a block with nothing lit shows the background.
    std::fill(ranks_.begin(), ranks_.end(), std::uint16_t{1u << kColourRank[0]});
    for (int y = rowStart_[static_cast<std::size_t>(j)];
         y < rowStart_[static_cast<std::size_t>(j) + 1]; ++y) {
      const std::uint8_t* line = pixels + static_cast<std::ptrdiff_t>(y) * pageWidth_;
      // The page is mostly colour 0: eight pixels at a time are passed over while all are 0.
      int x = 0;
      for (; x + kWord <= pageWidth_; x += kWord) {
        std::uint64_t word;
        std::memcpy(&word, line + x, sizeof word);
        if ((word & kColourBits) == 0) continue;
        for (int i = 0; i < kWord; ++i) {
          if (const int colour = line[x + i] & 0x0F; colour != 0) {
            ranks_[static_cast<std::size_t>(columnOf_[static_cast<std::size_t>(x + i)])] |=
                static_cast<std::uint16_t>(1u << kColourRank[static_cast<std::size_t>(colour)]);
          }
        }
      }
      for (; x < pageWidth_; ++x) {
        if (const int colour = line[x] & 0x0F; colour != 0) {
          ranks_[static_cast<std::size_t>(columnOf_[static_cast<std::size_t>(x)])] |=
              static_cast<std::uint16_t>(1u << kColourRank[static_cast<std::size_t>(colour)]);
        }
      }
    }
    auto* to = reinterpret_cast<std::uint32_t*>(row);
    for (int i = 0; i < width_; ++i) {
      to[i] = colours[ShownColour(ranks_[static_cast<std::size_t>(i)])];
    }
    row += pitch;
  }
}
