// Anti-aliased lines: each screen pixel near a line takes the line's colour by how far its centre
// lies inside the line's width (a pen with round ends), blended over what is there.
#include "present/smooth_picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// The images in the order they are drawn: what the colour precedence shows on top comes last.
constexpr std::array<LineImage, 3> kImageOrder = {LineImage::Ordinary, LineImage::Second,
                                                  LineImage::Axes};

// `source` over `target` by `alpha` of 256, every byte of the pixel on its own.
std::uint32_t Blend(std::uint32_t target, std::uint32_t source, std::uint32_t alpha) {
  const std::uint32_t rest = 256 - alpha;
  const std::uint32_t evenBytes =
      ((source & 0x00FF00FFu) * alpha + (target & 0x00FF00FFu) * rest) >> 8;
  const std::uint32_t oddBytes =
      ((source >> 8) & 0x00FF00FFu) * alpha + ((target >> 8) & 0x00FF00FFu) * rest;
  return (evenBytes & 0x00FF00FFu) | (oddBytes & 0xFF00FF00u);
}

// A fraction from 0 to 1 as an alpha of 256.
std::uint32_t Weight(double fraction) {
  return static_cast<std::uint32_t>(std::clamp(fraction, 0.0, 1.0) * 256.0);
}

// A coordinate as a pixel number, held within -1 .. limit so that far-off points convert safely.
int PixelOf(double value, int limit) {
  return static_cast<int>(std::floor(std::clamp(value, -1.0, static_cast<double>(limit))));
}

}  // namespace

void SmoothPicture::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  inked_ = Box{0, 0, -1, -1};
  whole_ = true;
  seen_.assign(std::size_t{1} << kSeenSlotBits, Seen{});
  generation_ = 0;
}

bool SmoothPicture::DrawnBefore(const PageLine& line) {
  ExactPoint from = line.from, to = line.to;
  if (to.x < from.x || (to.x == from.x && to.y < from.y)) std::swap(from, to);
  std::uint64_t hash = line.colour;
  for (const double value : {from.x, from.y, to.x, to.y}) {
    hash = (hash ^ std::bit_cast<std::uint64_t>(value)) * 0x9E3779B97F4A7C15ull;
  }
  Seen& slot = seen_[hash >> (64 - kSeenSlotBits)];
  if (slot.generation == generation_ && slot.colour == line.colour && slot.from.x == from.x &&
      slot.from.y == from.y && slot.to.x == to.x && slot.to.y == to.y) {
    return true;
  }
  slot = Seen{from, to, generation_, line.colour};
  return false;
}

void SmoothPicture::Fill(const Box& box, std::uint32_t colour) {
  if (box.left > box.right || box.top > box.bottom) return;
  // One row filled, the others copied from it: copying runs at the memory's speed.
  std::uint32_t* first = pixels_ + box.top * stride_ + box.left;
  const auto count = static_cast<std::size_t>(box.right - box.left + 1);
  std::fill_n(first, count, colour);
  for (int y = box.top + 1; y <= box.bottom; ++y) {
    std::memcpy(first + (y - box.top) * stride_, first,
                count * sizeof(std::uint32_t));
  }
}

PageArea SmoothPicture::Draw(const PageLines& lines, int pageWidth, int pageHeight,
                             const PixelColours& colours, std::uint32_t* pixels, int pitch) {
  if (width_ == 0 || height_ == 0 || pageWidth <= 0 || pageHeight <= 0) return PageArea{};
  pixels_ = pixels;
  stride_ = pitch / static_cast<int>(sizeof(std::uint32_t));
  const double scaleX = static_cast<double>(width_) / pageWidth;
  const double scaleY = static_cast<double>(height_) / pageHeight;
  halfWidth_ = std::max(1.0, (scaleX + scaleY) / 2) / 2;
  const Box all{0, 0, width_ - 1, height_ - 1};
  Box changed = inked_;
  if (whole_ || colours[0] != background_) {
    background_ = colours[0];
    whole_ = false;
    changed = all;
    Fill(all, background_);
  } else if (inked_.left <= inked_.right) {
    Fill(inked_, background_);
  }
  Box inked{width_, height_, -1, -1};
  if (++generation_ == 0) {
    std::fill(seen_.begin(), seen_.end(), Seen{});
    generation_ = 1;
  }
  for (const LineImage image : kImageOrder) {
    for (const PageLine& line : lines) {
      if (line.image != image || DrawnBefore(line)) continue;
      // The centre of page pixel (i, j) is the centre of its block of screen pixels.
      std::uint32_t start = colours[line.colour & 15u], end = start;
      if (line.depth.Shaded()) {
        // Each end the blend of the two forms by its nearness.
        const std::uint32_t near = colours[line.depth.near & 15u];
        const std::uint32_t far = colours[line.depth.far & 15u];
        start = Blend(far, near, Weight(line.depth.from));
        end = Blend(far, near, Weight(line.depth.to));
      }
      DrawLine((line.from.x + 0.5) * scaleX, (line.from.y + 0.5) * scaleY,
               (line.to.x + 0.5) * scaleX, (line.to.y + 0.5) * scaleY, start, end, inked);
    }
  }
  inked_ = inked;
  if (inked.left <= inked.right) {
    changed =
        changed.left > changed.right
            ? inked
            : Box{std::min(changed.left, inked.left), std::min(changed.top, inked.top),
                  std::max(changed.right, inked.right), std::max(changed.bottom, inked.bottom)};
  }
  if (changed.left > changed.right) return PageArea{};
  return PageArea{changed.left, changed.top, changed.right - changed.left + 1,
                  changed.bottom - changed.top + 1};
}

void SmoothPicture::DrawLine(double ax, double ay, double bx, double by, std::uint32_t start,
                             std::uint32_t end, Box& inked) {
  // Past `reach` from the line a pixel's centre takes nothing of it, within `solid` all of it.
  const double reach = halfWidth_ + 0.5;
  const double solid = halfWidth_ - 0.5;
  const double reach2 = reach * reach;
  const double solid2 = solid > 0 ? solid * solid : -1.0;
  const double left = std::min(ax, bx) - reach, right = std::max(ax, bx) + reach;
  const double top = std::min(ay, by) - reach, bottom = std::max(ay, by) + reach;
  if (right < 0 || bottom < 0 || left >= width_ || top >= height_) return;
  const double dx = bx - ax, dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  const double inverse2 = length2 > 0 ? 1.0 / length2 : 0.0;

  // Where a point lies along the line, 0 at its start and 1 at its end.
  const auto along = [&](double x, double y) { return ((x - ax) * dx + (y - ay) * dy) * inverse2; };
  const bool blended = start != end;
  const auto blend = [&](int x, int y, double distance) {
    const double inside = reach - distance;
    if (inside <= 0) return;
    const std::uint32_t alpha = inside >= 1 ? 256 : static_cast<std::uint32_t>(inside * 256);
    const std::uint32_t colour =
        blended ? Blend(start, end, Weight(along(x + 0.5, y + 0.5))) : start;
    std::uint32_t& pixel = pixels_[y * stride_ + x];
    pixel = Blend(pixel, colour, alpha);
  };
  // Near the ends: the distance to the nearest point of the line, its round ends included.
  const auto nearEnd = [&](int x, int y) {
    const double px = x + 0.5 - ax, py = y + 0.5 - ay;
    const double t = std::clamp((px * dx + py * dy) * inverse2, 0.0, 1.0);
    const double ex = px - t * dx, ey = py - t * dy;
    const double distance2 = ex * ex + ey * ey;
    if (distance2 >= reach2) return;
    blend(x, y, distance2 <= solid2 ? 0.0 : std::sqrt(distance2));
  };

  // Along the longer axis, each step covers the band across the line that can take any of it.
  // Between the ends a pixel's distance from the line is its distance across the line there,
  // which shrinks by the line's slope.
  const double length = std::sqrt(length2);
  int first = 0, last = -1;
  if (std::abs(dx) >= std::abs(dy)) {
    const double slope = dx != 0 ? dy / dx : 0.0;
    const double across = dx != 0 ? std::abs(dx) / length : 1.0;
    const double band = reach / across;
    first = std::max(0, PixelOf(left, width_));
    last = std::min(width_ - 1, PixelOf(right, width_));
    for (int x = first; x <= last; ++x) {
      const double centre = ay + (x + 0.5 - ax) * slope;
      const int from = std::max(0, PixelOf(std::max(top, centre - band), height_));
      const int to = std::min(height_ - 1, PixelOf(std::min(bottom, centre + band), height_));
      const double t0 = along(x + 0.5, from + 0.5), t1 = along(x + 0.5, to + 0.5);
      if (length2 > 0 && std::min(t0, t1) >= 0 && std::max(t0, t1) <= 1) {
        for (int y = from; y <= to; ++y) blend(x, y, std::abs(y + 0.5 - centre) * across);
      } else {
        for (int y = from; y <= to; ++y) nearEnd(x, y);
      }
    }
    inked.top = std::min(inked.top, std::max(0, PixelOf(top, height_)));
    inked.bottom = std::max(inked.bottom, std::min(height_ - 1, PixelOf(bottom, height_)));
    inked.left = std::min(inked.left, first);
    inked.right = std::max(inked.right, last);
  } else {
    const double slope = dx / dy;
    const double across = std::abs(dy) / length;
    const double band = reach / across;
    first = std::max(0, PixelOf(top, height_));
    last = std::min(height_ - 1, PixelOf(bottom, height_));
    for (int y = first; y <= last; ++y) {
      const double centre = ax + (y + 0.5 - ay) * slope;
      const int from = std::max(0, PixelOf(std::max(left, centre - band), width_));
      const int to = std::min(width_ - 1, PixelOf(std::min(right, centre + band), width_));
      const double t0 = along(from + 0.5, y + 0.5), t1 = along(to + 0.5, y + 0.5);
      if (std::min(t0, t1) >= 0 && std::max(t0, t1) <= 1) {
        for (int x = from; x <= to; ++x) blend(x, y, std::abs(x + 0.5 - centre) * across);
      } else {
        for (int x = from; x <= to; ++x) nearEnd(x, y);
      }
    }
    inked.left = std::min(inked.left, std::max(0, PixelOf(left, width_)));
    inked.right = std::max(inked.right, std::min(width_ - 1, PixelOf(right, width_)));
    inked.top = std::min(inked.top, first);
    inked.bottom = std::max(inked.bottom, last);
  }
}
