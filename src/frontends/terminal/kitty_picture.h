// Pictures in kitty's graphics protocol: colour numbers as a PNG of the sixteen colours (f=100,
// four bits a pixel, deflated with zlib: a sixth of the bytes RGB would take), in base64 chunks
// of at most 4096 bytes; the whole picture placed under one id, a changed part
// written into that picture's pixels, and the picture deleted again. A changed part goes as bands
// of rows that fit one chunk each: kitty (0.26) places a frame edit sent in several chunks as if
// it covered the whole picture.
#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontends/terminal/terminal_bytes.h"
#include "pc/picture.h"

class KittyEncoder : private TerminalBytes {
 public:
  // The id of the picture shown.
  static constexpr int kPictureId = 1;
  // Deletes the picture and frees its pixels (a=d, d=I).
  static constexpr std::string_view kDelete = "\x1b_Ga=d,d=I,i=1,q=2\x1b\\";

  KittyEncoder();
  ~KittyEncoder();
  KittyEncoder(const KittyEncoder&) = delete;
  KittyEncoder& operator=(const KittyEncoder&) = delete;

  // Makes room for pictures up to width x height; allocates, so call it only when a size changes.
  void Reserve(int width, int height);
  // The most bytes a picture of the size reserved takes.
  std::size_t Capacity() const { return buffer_.size(); }
  // The width x height colour numbers at `pixels` (rows `pitch` apart) as the picture, replacing
  // any picture before, placed at the cursor without moving it. Valid until the next call.
  std::string_view Place(const std::uint8_t* pixels, int pitch, int width, int height,
                         const std::array<Rgb, 16>& palette);
  // The same colour numbers written into the placed picture's pixels with their top left at
  // (x, y), in bands of rows.
  std::string_view Patch(const std::uint8_t* pixels, int pitch, int x, int y, int width, int height,
                         const std::array<Rgb, 16>& palette);

 private:
  // The rows as a PNG in png_; its size, or 0 when deflating failed.
  std::size_t MakePng(const std::uint8_t* pixels, int pitch, int width, int rows,
                      const std::array<Rgb, 16>& palette);
  // "ESC _ G keys,f=100" and the PNG's base64 in chunks.
  void AppendCommand(std::string_view keys, std::size_t size);
  void AppendBase64(const std::uint8_t* bytes, std::size_t count);

  z_stream stream_{};
  bool streamReady_ = false;
  std::vector<std::uint8_t> rows_;  // the PNG's rows: a filter byte, then two pixels a byte
  std::vector<std::uint8_t> png_;
  int bandRows_ = 16;  // the rows of the last band of a part that fit one chunk
};
