// The kitty picture encoder: a PNG of four bits a pixel made here, zlib's deflate on one stream
// made once, base64 in chunks.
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
// A PNG's signature, header, palette and end, and the image data's length, type and CRC.
constexpr std::size_t kBytesOfPngFrame = 8 + 25 + 60 + 12 + 12;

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
  const auto rowBytes = 1 + (static_cast<std::size_t>(std::max(width, 0)) + 1) / 2;
  const std::size_t bytes = rowBytes * static_cast<std::size_t>(std::max(height, 0));
  rows_.assign(bytes, 0);
  const std::size_t deflated =
      streamReady_ ? deflateBound(&stream_, static_cast<uLong>(bytes)) : bytes + 64;
  png_.assign(kBytesOfPngFrame + deflated, 0);
  // The whole picture in chunks, or a part in bands of a row or more: each band's PNG is at most
  // its rows' deflated bytes and the frame of the file.
  const std::size_t base64 = (png_.size() + 2) / 3 * 4;
  const auto bands = static_cast<std::size_t>(std::max(height, 1));
  buffer_.assign(base64 + (base64 / kChunk + 1) * kBytesAroundChunk +
                     bands * (kBytesOfKeys + kBytesAroundChunk + kBytesOfPngFrame * 4 / 3 + 16),
                 '\0');
}

std::size_t KittyEncoder::MakePng(const std::uint8_t* pixels, int pitch, int width, int rows,
                                  const std::array<Rgb, 16>& palette) {
  const auto rowBytes = 1 + (static_cast<std::size_t>(width) + 1) / 2;
  const std::size_t bytes = rowBytes * static_cast<std::size_t>(rows);
  if (!streamReady_ || width <= 0 || rows <= 0 || bytes > rows_.size()) return 0;
  std::uint8_t* row = rows_.data();
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* line = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    *row++ = 0;  // no filter
    int x = 0;
    for (; x + 1 < width; x += 2) {
      *row++ = static_cast<std::uint8_t>((line[x] & 0x0F) << 4 | (line[x + 1] & 0x0F));
    }
    if (x < width) *row++ = static_cast<std::uint8_t>((line[x] & 0x0F) << 4);
  }
  std::uint8_t* out = png_.data();
  const auto put32 = [&out](std::uint32_t value) {
    *out++ = static_cast<std::uint8_t>(value >> 24);
    *out++ = static_cast<std::uint8_t>(value >> 16);
    *out++ = static_cast<std::uint8_t>(value >> 8);
    *out++ = static_cast<std::uint8_t>(value);
  };
  // A chunk: its length, its type and data, and the CRC of type and data.
  const auto chunk = [&](const char* type, std::size_t length, auto&& data) {
    put32(static_cast<std::uint32_t>(length));
    std::uint8_t* begin = out;
    std::memcpy(out, type, 4);
    out += 4;
    data();
    put32(static_cast<std::uint32_t>(crc32(0, begin, static_cast<uInt>(out - begin))));
  };
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::memcpy(out, kSignature, sizeof kSignature);
  out += sizeof kSignature;
  chunk("IHDR", 13, [&] {
    put32(static_cast<std::uint32_t>(width));
    put32(static_cast<std::uint32_t>(rows));
    // Four bits a pixel, colours from the palette; deflate, the five filters, no interlace.
    const std::uint8_t rest[5] = {4, 3, 0, 0, 0};
    std::memcpy(out, rest, sizeof rest);
    out += sizeof rest;
  });
  chunk("PLTE", 16 * 3, [&] {
    for (const Rgb colour : palette) {
      *out++ = colour.r;
      *out++ = colour.g;
      *out++ = colour.b;
    }
  });
  // The image data's length is known once it is deflated: it is written after it.
  std::uint8_t* lengthAt = out;
  out += 4;
  std::uint8_t* typeAt = out;
  std::memcpy(out, "IDAT", 4);
  out += 4;
  deflateReset(&stream_);
  stream_.next_in = rows_.data();
  stream_.avail_in = static_cast<uInt>(bytes);
  stream_.next_out = out;
  stream_.avail_out = static_cast<uInt>(png_.data() + png_.size() - out - 16);
  if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return 0;
  const std::size_t deflated = stream_.total_out;
  out += deflated;
  std::uint8_t* end = out;
  out = lengthAt;
  put32(static_cast<std::uint32_t>(deflated));
  out = end;
  put32(static_cast<std::uint32_t>(crc32(0, typeAt, static_cast<uInt>(out - typeAt))));
  chunk("IEND", 0, [] {});
  return static_cast<std::size_t>(out - png_.data());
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

void KittyEncoder::AppendCommand(std::string_view keys, std::size_t size) {
  // 3 bytes to 4 characters: a chunk of kChunk characters holds kChunk / 4 * 3 bytes.
  constexpr std::size_t kBytesOfChunk = kChunk / 4 * 3;
  for (std::size_t at = 0;; at += kBytesOfChunk) {
    const std::size_t count = std::min(kBytesOfChunk, size - at);
    const bool last = at + count >= size;
    Append("\x1b_G");
    if (at == 0) {
      Append(keys);
      Append(",f=100,");
    }
    Append(last ? "m=0;" : "m=1;");
    AppendBase64(png_.data() + at, count);
    Append("\x1b\\");
    if (last) break;
  }
}

std::string_view KittyEncoder::Place(const std::uint8_t* pixels, int pitch, int width, int height,
                                     const std::array<Rgb, 16>& palette) {
  used_ = 0;
  const std::size_t size = MakePng(pixels, pitch, width, height, palette);
  if (size == 0) return {};
  // a=T: sent and shown; p: one placement, replaced with the picture; C=1: the cursor stays, so
  // that a picture down to the last row scrolls nothing; q=2: no replies.
  AppendCommand("a=T,i=1,p=1,C=1,q=2", size);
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
    const std::size_t size = MakePng(band, pitch, width, rows, palette);
    if (size == 0) return {};
    if (size > kBytesOfChunk && rows > 1) {
      rows /= 2;
      continue;
    }
    // a=f with r=1: the picture's own pixels (its first frame) are edited; X=1: replaced, not
    // blended. A row too long for one chunk goes in several all the same.
    char keys[64];
    const int length =
        std::snprintf(keys, sizeof keys, "a=f,i=1,r=1,X=1,q=2,x=%d,y=%d", x, y + top);
    AppendCommand({keys, static_cast<std::size_t>(length)}, size);
    top += rows;
    bandRows_ = rows;
    if (size < kBytesOfChunk / 2) rows *= 2;
  }
  return {buffer_.data(), used_};
}
