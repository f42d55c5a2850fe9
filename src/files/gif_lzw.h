// The LZW compression of a GIF image's pixels, for pixels that may each be written as one of two
// colour numbers: a pixel that the frame leaves as it was can be transparent or its own colour,
// and the encoder takes whichever makes the current string longer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One pixel to write: `first` is the number it is written as unless `second` (which may equal
// it) continues the current string and `first` does not.
struct GifPixelChoice {
  std::uint8_t first;
  std::uint8_t second;
};

class GifLzwEncoder {
 public:
  // The dictionaries are reserved for the largest alphabet once, here.
  GifLzwEncoder();

  // The most bytes an encoding of this many pixels takes.
  static std::size_t MaxEncodedSize(std::size_t pixels);

  // Writes the image data of `count` pixels given as bytes that `choices` turns into the
  // numbers to write, every one below 2^codeSize (2 <= codeSize <= 8): the minimum code size
  // byte, the data sub-blocks and the block terminator. Returns the number of bytes written to
  // `out`, which holds at least MaxEncodedSize(count).
  std::size_t Encode(const std::uint8_t* pixels, std::size_t count, const GifPixelChoice* choices,
                     int codeSize, std::uint8_t* out);
  // Encodes the pixels in two ways of writing them at once, into `out` and `otherOut`, in not
  // much more than the time of one; returns the two sizes.
  void EncodeBoth(const std::uint8_t* pixels, std::size_t count, const GifPixelChoice* choices,
                  const GifPixelChoice* otherChoices, int codeSize, std::uint8_t* out,
                  std::uint8_t* otherOut, std::size_t& size, std::size_t& otherSize);

 private:
  // Two dictionaries, one for each encoding under way: [code << codeSize | pixel] is the code of
  // the string `code` followed by `pixel`, or 0.
  std::vector<std::uint16_t> child_;
};
