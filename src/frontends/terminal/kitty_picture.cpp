// The kitty picture encoder: RGB, zlib's deflate on one stream made once, base64 in chunks.
#include "frontends/terminal/kitty_picture.h"

#include <algorithm>
#include <cstdio>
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
  // The whole picture in chunks, or a part in bands of a row or more: each band's deflated
  // stream is at most that of its rows and a few bytes.
  const std::size_t base64 = (deflated + 2) / 3 * 4;
  const auto bands = static_cast<std::size_t>(std::max(height, 1));
  buffer_.assign(base64 + (base64 / kChunk + 1) * kBytesAroundChunk +
                     bands * (kBytesOfKeys + kBytesAroundChunk + 64),
                 '\0');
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

std::size_t KittyEncoder::Deflate(const std::uint8_t* pixels, int pitch, int width, int rows,
                                  const std::array<Rgb, 16>& palette) {
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * 3;
  if (!streamReady_ || bytes == 0 || bytes > rgb_.size()) return 0;
  std::uint8_t* rgb = rgb_.data();
  for (int y = 0; y < rows; ++y) {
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
  if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return 0;
  return deflated_.size() - stream_.avail_out;
}

void KittyEncoder::AppendBase64(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t at = 0; at < count; at += 3) {
    const std::uint32_t b0 = bytes[at];
    const std::uint32_t b1 = at + 1 < count ? bytes[at + 1] : 0;
    const std::uint32_t b2 = at + 2 < count ? bytes[at + 2] : 0;
    const std::uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
    buffer_[used_++] = kBase64[(triple >> 18) & 0x3F];
    buffer_[used_++] = kBase64[(triple >> 12) & 0x3F];
    buffer_[used_++] = at + 1 < count ? kBase64[(triple >> 6) & 0x3F] : '=';
    buffer_[used_++] = at + 2 < count ? kBase64[triple & 0x3F] : '=';
  }
}

void KittyEncoder::AppendCommand(std::string_view keys, int width, int height,
                                 std::size_t deflated) {
  // 3 bytes to 4 characters: a chunk of kChunk characters holds kChunk / 4 * 3 bytes.
  constexpr std::size_t kBytesOfChunk = kChunk / 4 * 3;
  for (std::size_t at = 0; at < deflated || at == 0; at += kBytesOfChunk) {
    const std::size_t count = std::min(kBytesOfChunk, deflated - at);
    const bool last = at + count >= deflated;
    Append("\x1b_G");
    if (at == 0) {
      Append(keys);
      Append(",f=24,o=z,s=");
      AppendNumber(static_cast<unsigned>(width));
      Append(",v=");
      AppendNumber(static_cast<unsigned>(height));
      Append(",");
    }
    Append(last ? "m=0;" : "m=1;");
    AppendBase64(deflated_.data() + at, count);
    Append("\x1b\\");
    if (last) break;
  }
}

std::string_view KittyEncoder::Place(const std::uint8_t* pixels, int pitch, int width, int height,
                                     const std::array<Rgb, 16>& palette) {
  used_ = 0;
  const std::size_t deflated = Deflate(pixels, pitch, width, height, palette);
  if (deflated == 0) return {};
  // a=T: sent and shown; p: one placement, replaced with the picture; C=1: the cursor stays, so
  // that a picture down to the last row scrolls nothing; q=2: no replies.
  AppendCommand("a=T,i=1,p=1,C=1,q=2", width, height, deflated);
  return {buffer_.data(), used_};
}

std::string_view KittyEncoder::Patch(const std::uint8_t* pixels, int pitch, int x, int y, int width,
                                     int height, const std::array<Rgb, 16>& palette) {
  used_ = 0;
  constexpr std::size_t kBytesOfChunk = kChunk / 4 * 3;
  int rows = std::max(1, bandRows_);
  for (int top = 0; top < height;) {
    rows = std::min(rows, height - top);
    const std::uint8_t* band = pixels + static_cast<std::ptrdiff_t>(top) * pitch;
    const std::size_t deflated = Deflate(band, pitch, width, rows, palette);
    if (deflated == 0) return {};
    if (deflated > kBytesOfChunk && rows > 1) {
      rows /= 2;
      continue;
    }
    // a=f with r=1: the picture's own pixels (its first frame) are edited; X=1: replaced, not
    // blended. A row too long for one chunk goes in several all the same.
    char keys[64];
    const int length =
        std::snprintf(keys, sizeof keys, "a=f,i=1,r=1,X=1,q=2,x=%d,y=%d", x, y + top);
    AppendCommand({keys, static_cast<std::size_t>(length)}, width, rows, deflated);
    top += rows;
    bandRows_ = rows;
    if (deflated < kBytesOfChunk / 2) rows *= 2;
  }
  return {buffer_.data(), used_};
}
