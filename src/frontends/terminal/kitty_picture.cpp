// The kitty picture encoder: RGB, zlib's deflate on one stream made once, base64 in chunks.
#include "frontends/terminal/kitty_picture.h"

#include <algorithm>
#include <cstring>

namespace {

// The protocol's largest chunk of base64.
constexpr std::size_t kChunk = 4096;
// Each chunk's "ESC _ G m=1;" and "ESC \", and the keys of the first.
constexpr std::size_t kBytesAroundChunk = 16;
constexpr std::size_t kBytesOfKeys = 128;

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

KittyEncoder::KittyEncoder() {
  // Speed before size: the pictures are mostly one colour, which every level packs well.
  streamReady_ = deflateInit(&stream_, Z_BEST_SPEED) == Z_OK;
}

KittyEncoder::~KittyEncoder() {
  if (streamReady_) deflateEnd(&stream_);
}

void KittyEncoder::Reserve(int width, int height) {
  const std::size_t bytes = static_cast<std::size_t>(std::max(width, 0)) *
                            static_cast<std::size_t>(std::max(height, 0)) * 3;
  rgb_.assign(bytes, 0);
  const std::size_t deflated =
      streamReady_ ? deflateBound(&stream_, static_cast<uLong>(bytes)) : bytes + 64;
  deflated_.assign(deflated, 0);
  const std::size_t base64 = (deflated + 2) / 3 * 4;
  buffer_.assign(base64 + (base64 / kChunk + 1) * kBytesAroundChunk + kBytesOfKeys, '\0');
}

void KittyEncoder::Append(std::string_view bytes) {
  std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void KittyEncoder::AppendNumber(unsigned value) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) buffer_[used_++] = digits[--count];
}

std::string_view KittyEncoder::Place(const std::uint8_t* pixels, int pitch, int width, int height,
                                     const std::array<Rgb, 16>& palette) {
  // a=T: sent and shown; p: one placement, replaced with the picture; C=1: the cursor stays, so
  // that a picture down to the last row scrolls nothing; q=2: no replies.
  return Encode("a=T,i=1,p=1,C=1,q=2", pixels, pitch, width, height, palette);
}

std::string_view KittyEncoder::Patch(const std::uint8_t* pixels, int pitch, int x, int y, int width,
                                     int height, const std::array<Rgb, 16>& palette) {
  // a=f with r=1: the picture's own pixels (its first frame) are edited; X=1: replaced, not
  // blended.
  char keys[64];
  std::size_t length = 0;
  const auto add = [&](std::string_view text) {
    std::memcpy(keys + length, text.data(), text.size());
    length += text.size();
  };
  const auto addNumber = [&](int value) {
    char digits[12];
    int count = 0;
    auto rest = static_cast<unsigned>(std::max(value, 0));
    do {
      digits[count++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    while (count > 0) keys[length++] = digits[--count];
  };
  add("a=f,i=1,r=1,X=1,q=2,x=");
  addNumber(x);
  add(",y=");
  addNumber(y);
  return Encode({keys, length}, pixels, pitch, width, height, palette);
}

std::string_view KittyEncoder::Encode(std::string_view keys, const std::uint8_t* pixels, int pitch,
                                      int width, int height, const std::array<Rgb, 16>& palette) {
  used_ = 0;
  const std::size_t bytes = static_cast<std::size_t>(std::max(width, 0)) *
                            static_cast<std::size_t>(std::max(height, 0)) * 3;
  if (!streamReady_ || bytes == 0 || bytes > rgb_.size()) return {};
  std::uint8_t* rgb = rgb_.data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* line = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      const Rgb colour = palette[line[x] & 0x0F];
      *rgb++ = colour.r;
      *rgb++ = colour.g;
      *rgb++ = colour.b;
    }
  }
  deflateReset(&stream_);
  stream_.next_in = rgb_.data();
  stream_.avail_in = static_cast<uInt>(bytes);
  stream_.next_out = deflated_.data();
  stream_.avail_out = static_cast<uInt>(deflated_.size());
  if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return {};
  const std::size_t deflated = deflated_.size() - stream_.avail_out;

  Append("\x1b_G");
  Append(keys);
  Append(",f=24,o=z,s=");
  AppendNumber(static_cast<unsigned>(width));
  Append(",v=");
  AppendNumber(static_cast<unsigned>(height));
  // The base64 of the deflated bytes, 3 bytes to 4 characters, cut every kChunk characters.
  std::size_t inChunk = 0;
  bool firstChunk = true;
  for (std::size_t at = 0; at < deflated; at += 3) {
    if (inChunk == 0) {
      const bool last = deflated - at <= kChunk / 4 * 3;
      if (!firstChunk) Append("\x1b_G");
      Append(firstChunk ? (last ? ",m=0;" : ",m=1;") : (last ? "m=0;" : "m=1;"));
      firstChunk = false;
    }
    const std::uint32_t b0 = deflated_[at];
    const std::uint32_t b1 = at + 1 < deflated ? deflated_[at + 1] : 0;
    const std::uint32_t b2 = at + 2 < deflated ? deflated_[at + 2] : 0;
    const std::uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
    buffer_[used_++] = kBase64[(triple >> 18) & 0x3F];
    buffer_[used_++] = kBase64[(triple >> 12) & 0x3F];
    buffer_[used_++] = at + 1 < deflated ? kBase64[(triple >> 6) & 0x3F] : '=';
    buffer_[used_++] = at + 2 < deflated ? kBase64[triple & 0x3F] : '=';
    inChunk += 4;
    if (inChunk == kChunk || at + 3 >= deflated) {
      Append("\x1b\\");
      inChunk = 0;
    }
  }
  return {buffer_.data(), used_};
}
