// Fitting the page to the terminal's pixels, and scaling it there.
#include "frontends/terminal/pixel_picture.h"

#include <algorithm>

namespace {

// The run of sorted `values` that lie in [from, to): its first and its end index.
struct Run {
  // Indexes into the values, not values themselves; `end` is one past the last.
  int begin, end;
};
// The second search starts at `first`, so a range that matches nothing gives begin == end. For
// values 0,0,1,1,2,2 and [1, 2) the run is 2 to 4. The values must not decrease, as the maps made
// in Resize do not.
Run RunBetween(const std::vector<int>& values, int from, int to) {
  const auto first = std::lower_bound(values.begin(), values.end(), from);
  const auto last = std::lower_bound(first, values.end(), to);
  return Run{static_cast<int>(first - values.begin()), static_cast<int>(last - values.begin())};
}

// The blocks of a shrinking of `size` page pixels into `blocks` that hold a pixel of
// [from, to); block i holds pixels i * size / blocks up to (i + 1) * size / blocks.
Run BlocksHolding(int size, int blocks, int from, int to) {
  if (blocks == size) return Run{from, to};
  const auto blockOf = [&](int pixel) {
    // The division is only a first guess, because the block bounds are themselves rounded down.
    // With 10 pixels in 4 blocks the bounds are 0, 2, 5, 7, 10: pixel 2 is guessed as 2 * 4 / 10 =
    // 0 and the loop below moves it to block 1.
    int block = static_cast<int>(static_cast<long long>(pixel) * blocks / size);
    while (block + 1 < blocks && static_cast<long long>(block + 1) * size / blocks <= pixel) {
      ++block;
    }
    while (block > 0 && static_cast<long long>(block) * size / blocks > pixel) --block;
    return block;
  };
  // The last pixel is looked up, not the exclusive end, which may belong to the next block: with
  // the bounds above, [2, 5) gives blocks 1 to 2. The range must hold a pixel; Update returns
  // early when it does not.
  return Run{blockOf(from), blockOf(to - 1) + 1};
}

}  // namespace

PixelFit FitPixels(const MonitorMode& monitor, int pageWidth, int pageHeight,
                   const TerminalPixels& terminal) {
  // These sizes are divisors further down, so a zero has to end here with the empty fit.
  if (pageWidth <= 0 || pageHeight <= 0 || terminal.cellWidth <= 0 || terminal.cellHeight <= 0) {
    return PixelFit{};
  }
  int width = terminal.columns * terminal.cellWidth;
  int height = terminal.rows * terminal.cellHeight;
  if (terminal.largestWidth > 0) width = std::min(width, terminal.largestWidth);
  if (terminal.largestHeight > 0) height = std::min(height, terminal.largestHeight);
  if (width <= 0 || height <= 0) return PixelFit{};
  const PageArea area = MonitorArea(monitor, width, height);
  PixelFit fit{area.width, area.height, 0, 0};
  // A page whose pixels the monitor shows square is scaled by a whole number where it fits.
  const bool squarePixels = static_cast<long long>(pageWidth) * monitor.aspectHeight ==
                            static_cast<long long>(pageHeight) * monitor.aspectWidth;
  // Both sizes are rounded down to the same factor: a 640 x 480 page on a 4:3 monitor in a 1500 x
  // 1125 area gets min(2, 2) = 2, so 1280 x 960. An area smaller than the page keeps the monitor's
  // shape, and ScaledPage shrinks into it.
  if (squarePixels && area.width >= pageWidth && area.height >= pageHeight) {
    const int scale = std::min(area.width / pageWidth, area.height / pageHeight);
    fit.width = scale * pageWidth;
    fit.height = scale * pageHeight;
  }
  if (fit.width <= 0 || fit.height <= 0) return PixelFit{};
  // A cell covered in part counts as a whole one: 1280 pixels in cells 9 wide take 143 columns,
  // which on 160 columns start at (160 - 143) / 2 = 8.
  const int columns = (fit.width + terminal.cellWidth - 1) / terminal.cellWidth;
  const int rows = (fit.height + terminal.cellHeight - 1) / terminal.cellHeight;
  fit.column = std::max(0, (terminal.columns - columns) / 2);
  fit.row = std::max(0, (terminal.rows - rows) / 2);
  return fit;
}

void ScaledPage::Resize(int pageWidth, int pageHeight, int width, int height) {
  pageWidth_ = pageWidth;
  pageHeight_ = pageHeight;
  width_ = width;
  height_ = height;
  shrunk_ = width < pageWidth || height < pageHeight;
  sourceWidth_ = pageWidth;
  sourceHeight_ = pageHeight;
  if (shrunk_) {
    shrinker_.Resize(pageWidth, pageHeight, width, height);
    // The size is read back from the shrinker, since its output is what the maps below index and
    // what sets the row length of shrunkPixels_.
    sourceWidth_ = shrinker_.Width();
    sourceHeight_ = shrinker_.Height();
    shrunkPixels_.assign(static_cast<std::size_t>(sourceWidth_) * sourceHeight_, 0);
  }
  // Each scaled column takes the source column at its proportion, rounded down: 4 source columns
  // over 10 give 0,0,0,1,1,2,2,2,3,3. The result never decreases, which RunBetween's binary search
  // depends on.
  sourceColumn_.resize(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    sourceColumn_[static_cast<std::size_t>(x)] =
        static_cast<int>(static_cast<long long>(x) * sourceWidth_ / width);
  }
  sourceRow_.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    sourceRow_[static_cast<std::size_t>(y)] =
        static_cast<int>(static_cast<long long>(y) * sourceHeight_ / height);
  }
  // The pixels hold nothing of the page yet, so the first Update after a Resize has to cover the
  // whole page; PixelFrameComposer sees to that with whole_.
  pixels_.assign(static_cast<std::size_t>(width) * height, 0);
}

// The changed part is followed from page pixels to source pixels (blocks, when shrunk) and then
// through the maps to scaled pixels. At twice the size, changed columns 3 and 4 become scaled
// columns 6 to 9.
PageArea ScaledPage::Update(const std::uint8_t* page, const PageArea& changed) {
  if (changed.Empty() || width_ == 0 || height_ == 0) return PageArea{};
  Run columns{changed.x, changed.x + changed.width};
  Run rows{changed.y, changed.y + changed.height};
  if (shrunk_) {
    // The shrinking looks at whole blocks: the page is shrunk whole, and the blocks that hold a
    // changed pixel are what changed.
    static constexpr PixelColours kNumbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const IndexedPicture picture{page, pageWidth_, pageHeight_, nullptr, 16};
    // Each colour number is given itself as its colour, so what comes out is numbers again and
    // fits the byte it is narrowed to below. The row length is passed in bytes, four for each
    // pixel.
    shrinker_.Convert(picture, kNumbers, shrunkPixels_.data(),
                      sourceWidth_ * static_cast<int>(sizeof(std::uint32_t)));
    columns = BlocksHolding(pageWidth_, sourceWidth_, columns.begin, columns.end);
    rows = BlocksHolding(pageHeight_, sourceHeight_, rows.begin, rows.end);
  }
  const Run xs = RunBetween(sourceColumn_, columns.begin, columns.end);
  const Run ys = RunBetween(sourceRow_, rows.begin, rows.end);
  for (int y = ys.begin; y < ys.end; ++y) {
    std::uint8_t* to = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    const int sourceY = sourceRow_[static_cast<std::size_t>(y)];
    if (shrunk_) {
      const std::uint32_t* from =
          shrunkPixels_.data() + static_cast<std::ptrdiff_t>(sourceY) * sourceWidth_;
      for (int x = xs.begin; x < xs.end; ++x) {
        to[x] = static_cast<std::uint8_t>(from[sourceColumn_[static_cast<std::size_t>(x)]]);
      }
    } else {
      const std::uint8_t* from = page + static_cast<std::ptrdiff_t>(sourceY) * pageWidth_;
      for (int x = xs.begin; x < xs.end; ++x) {
        // The mask keeps the number within the sixteen colours of the palette.
        to[x] = from[sourceColumn_[static_cast<std::size_t>(x)]] & 0x0F;
      }
    }
  }
  return PageArea{xs.begin, ys.begin, xs.end - xs.begin, ys.end - ys.begin};
}
