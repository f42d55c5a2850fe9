// How the two images of the binocular pair are shown: over each other in their two colours (the
// picture as the page holds it), or side by side for eyes crossed or parallel.
#pragma once

#include <cstdint>

#include "choices/choice.h"

enum class BinocularLayout : std::uint8_t { Colours, CrossEyed, Parallel };

// In the order a key cycles them.
inline constexpr Choice<BinocularLayout, 3> kBinocularLayouts{
    "binocular layout",
    {{{BinocularLayout::Colours, "colours"},
      {BinocularLayout::CrossEyed, "cross-eyed"},
      {BinocularLayout::Parallel, "parallel"}}}};

// The layout after this one, as a key cycles them.
constexpr BinocularLayout NextBinocularLayout(BinocularLayout layout) {
  return kBinocularLayouts.After(layout);
}
