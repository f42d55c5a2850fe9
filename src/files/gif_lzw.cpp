// The GIF LZW encoder: a dictionary indexed by code and next pixel, cleared as it fills, and
// variable-width codes packed from the low bit up into 255-byte sub-blocks.
#include "files/gif_lzw.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

constexpr unsigned kMaxCodes = 4096;
constexpr int kMaxCodeBits = 12;
constexpr std::size_t kDictionary = static_cast<std::size_t>(kMaxCodes) << 8;

// The most data bytes the codes of this many pixels take: at most one code per pixel, a clear
// code every 4096 codes, the first clear and the end code, 12 bits each.
std::size_t MaxCodeBytes(std::size_t pixels) {
  const std::size_t codes = pixels + pixels / (kMaxCodes - 258) + 3;
  return (codes * kMaxCodeBits + 7) / 8;
}

// Room for the code size byte, a length byte per 255 data bytes and the terminator.
std::size_t FramingBytes(std::size_t pixels) { return MaxCodeBytes(pixels) / 255 + 3; }

// One encoding under way, with codes of at least `kCodeSize` + 1 bits. The codes go after the
// room the framing takes, and are moved into sub-blocks at the end: the blocks never catch up
// with the codes not yet moved.
template <int kCodeSize>
class Stream {
 public:
  Stream(std::uint16_t* child, std::size_t count, std::uint8_t* out)
      : child_(child),
        clear_(1u << kCodeSize),
        out_(out),
        codes_(out + FramingBytes(count)),
        end_(codes_) {
    Reset();
    Put(clear_);
  }

  // The string `string` followed by `pixel`, or 0 when the dictionary has no such string.
  static unsigned Longer(const std::uint16_t* child, unsigned string, GifPixelChoice pixel) {
    const std::uint16_t* slot = child + (static_cast<std::size_t>(string) << kCodeSize);
    const unsigned first = slot[pixel.first];
    const unsigned second = slot[pixel.second];
    return first != 0 ? first : second;
  }

  // Writes `string`, which `pixel` does not continue, and adds the string that would; returns
  // the string that `pixel` starts.
  [[gnu::noinline]] unsigned EndString(unsigned string, std::uint8_t pixel) {
    Put(string);
    if (next_ < kMaxCodes) {
      child_[(static_cast<std::size_t>(string) << kCodeSize) | pixel] =
          static_cast<std::uint16_t>(next_);
      std::memset(child_ + (static_cast<std::size_t>(next_) << kCodeSize), 0,
                  sizeof(std::uint16_t) << kCodeSize);
      ++next_;
      if (next_ - 1 == (1u << width_) && width_ < kMaxCodeBits) ++width_;
    } else {
      Put(clear_);
      Reset();
    }
    return pixel;
  }

  // Ends the codes, `any` telling whether there was a pixel, and frames them.
  std::size_t Finish(bool any, unsigned string) {
    if (any) {
      Put(string);
      // The decoder adds a string for the last code too, and may widen its codes before the end.
      if (next_ == (1u << width_) && width_ < kMaxCodeBits) ++width_;
    }
    Put(clear_ + 1);
    if (count_ > 0) *end_++ = static_cast<std::uint8_t>(bits_);
    std::uint8_t* o = out_;
    *o++ = static_cast<std::uint8_t>(kCodeSize);
    for (const std::uint8_t* c = codes_; c < end_;) {
      const auto block = static_cast<std::size_t>(std::min<std::ptrdiff_t>(end_ - c, 255));
      *o++ = static_cast<std::uint8_t>(block);
      std::memmove(o, c, block);
      o += block;
      c += block;
    }
    *o++ = 0;
    return static_cast<std::size_t>(o - out_);
  }

 private:
  void Reset() {
    std::memset(child_, 0, (static_cast<std::size_t>(clear_) << kCodeSize) * sizeof(std::uint16_t));
    next_ = clear_ + 2;
    width_ = kCodeSize + 1;
  }
  void Put(unsigned code) {
    bits_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += width_;
    while (count_ >= 8) {
      *end_++ = static_cast<std::uint8_t>(bits_);
      bits_ >>= 8;
      count_ -= 8;
    }
  }

  std::uint16_t* const child_;
  const unsigned clear_;
  std::uint8_t* out_;
  std::uint8_t* codes_;
  std::uint8_t* end_;
  unsigned next_ = 0;
  int width_ = 0;
  std::uint64_t bits_ = 0;
  int count_ = 0;
};

}  // namespace

std::size_t GifLzwEncoder::MaxEncodedSize(std::size_t pixels) {
  return MaxCodeBytes(pixels) + FramingBytes(pixels);
}

GifLzwEncoder::GifLzwEncoder() : child_(2 * kDictionary) {}

namespace {

template <int kCodeSize>
std::size_t EncodeOne(std::uint16_t* child, const std::uint8_t* pixels, std::size_t count,
                      const GifPixelChoice* choices, std::uint8_t* out) {
  Stream<kCodeSize> stream(child, count, out);
  unsigned string = count > 0 ? choices[pixels[0]].first : 0;
  for (std::size_t i = 1; i < count; ++i) {
    const GifPixelChoice pixel = choices[pixels[i]];
    const unsigned longer = Stream<kCodeSize>::Longer(child, string, pixel);
    string = longer != 0 ? longer : stream.EndString(string, pixel.first);
  }
  return stream.Finish(count > 0, string);
}

template <int kCodeSize>
void EncodeTwo(std::uint16_t* child, std::uint16_t* otherChild, const std::uint8_t* pixels,
               std::size_t count, const GifPixelChoice* choices, const GifPixelChoice* otherChoices,
               std::uint8_t* out, std::uint8_t* otherOut, std::size_t& size,
               std::size_t& otherSize) {
  Stream<kCodeSize> one(child, count, out);
  Stream<kCodeSize> two(otherChild, count, otherOut);
  unsigned string = count > 0 ? choices[pixels[0]].first : 0;
  unsigned otherString = count > 0 ? otherChoices[pixels[0]].first : 0;
  // The two strings' lookups do not wait for each other.
  for (std::size_t i = 1; i < count; ++i) {
    const GifPixelChoice pixel = choices[pixels[i]];
    const GifPixelChoice otherPixel = otherChoices[pixels[i]];
    const unsigned longer = Stream<kCodeSize>::Longer(child, string, pixel);
    const unsigned otherLonger = Stream<kCodeSize>::Longer(otherChild, otherString, otherPixel);
    string = longer != 0 ? longer : one.EndString(string, pixel.first);
    otherString = otherLonger != 0 ? otherLonger : two.EndString(otherString, otherPixel.first);
  }
  size = one.Finish(count > 0, string);
  otherSize = two.Finish(count > 0, otherString);
}

// Calls `encode` with the code size as a constant.
template <typename Encode>
auto WithCodeSize(int codeSize, Encode encode) {
  switch (codeSize) {
    case 2: return encode(std::integral_constant<int, 2>{});
    case 3: return encode(std::integral_constant<int, 3>{});
    case 4: return encode(std::integral_constant<int, 4>{});
    case 5: return encode(std::integral_constant<int, 5>{});
    case 6: return encode(std::integral_constant<int, 6>{});
    case 7: return encode(std::integral_constant<int, 7>{});
    default: return encode(std::integral_constant<int, 8>{});
  }
}

}  // namespace

std::size_t GifLzwEncoder::Encode(const std::uint8_t* pixels, std::size_t count,
                                  const GifPixelChoice* choices, int codeSize, std::uint8_t* out) {
  return WithCodeSize(codeSize, [&](auto size) {
    return EncodeOne<decltype(size)::value>(child_.data(), pixels, count, choices, out);
  });
}

void GifLzwEncoder::EncodeBoth(const std::uint8_t* pixels, std::size_t count,
                               const GifPixelChoice* choices, const GifPixelChoice* otherChoices,
                               int codeSize, std::uint8_t* out, std::uint8_t* otherOut,
                               std::size_t& size, std::size_t& otherSize) {
  WithCodeSize(codeSize, [&](auto bits) {
    EncodeTwo<decltype(bits)::value>(child_.data(), child_.data() + kDictionary, pixels, count,
                                     choices, otherChoices, out, otherOut, size, otherSize);
  });
}
