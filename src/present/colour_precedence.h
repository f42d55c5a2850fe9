// Which colour a front end shows where one of its cells or pixels stands for several pixels of
// the picture in different colours.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

// The colour numbers from the one shown first to the one shown last. The program draws the axes
// in colour 3, the second image of the binocular pair in 4 (1 in the four-colour mode) and the
// main image in 1 (2 in the four-colour mode): this order shows the thin axes over the second
// image over the busy main lines in every mode. The colours the program does not draw follow,
// and colour 0, the background, is shown only where nothing else is.
inline constexpr std::array<std::uint8_t, 16> kColourPrecedence = {3, 4,  1,  2,  5,  6,  7,  8,
                                                                   9, 10, 11, 12, 13, 14, 15, 0};

// Each colour number's rank: 15 for the colour shown first, down to 0 for the background.
inline constexpr std::array<std::uint8_t, 16> kColourRank = [] {
  std::array<std::uint8_t, 16> rank{};
  for (std::size_t i = 0; i < kColourPrecedence.size(); ++i) {
    rank[kColourPrecedence[i]] = static_cast<std::uint8_t>(15 - i);
  }
  return rank;
}();

// The colour shown for a set of ranks (bit r set for each colour of rank r present); the set
// must not be empty.
constexpr std::uint8_t ShownColour(std::uint16_t ranks) {
  return kColourPrecedence[static_cast<std::size_t>(16 - std::bit_width(ranks))];
}
