// What the page and the program's calls into it agree on: the numbers a shown line takes, the
// bits of the view, the binocular menu's layouts and the kinds of fault. The page reads them from
// contract.js, which page_contract_module.cpp writes from these at build time.
#pragma once

#include <array>

#include "frontends/web/canvas_lines.h"
#include "present/stereo_pair.h"

// The view as veltor_view() gives it.
enum PageViewBits { kFlatViewBit = 1, kBinocularBit = 2, kAxesBit = 4 };

struct PageLayout {
  BinocularLayout layout;
  const char* name;  // as --binocular and ?binocular= take it
};
// The binocular menu's layouts, in the order of the numbers veltor_binocular() takes.
inline constexpr std::array<PageLayout, 3> kPageLayouts = {{
    {BinocularLayout::Colours, "colours"},
    {BinocularLayout::CrossEyed, "cross-eyed"},
    {BinocularLayout::Parallel, "parallel"},
}};

// What a fault the page is told of lies in, besides an option of the page's address, which is
// named by its option's name ("adapter", "video-memory", "binocular").
inline constexpr const char* kFaultInLinkKeys = "keys";  // the link's key script
inline constexpr const char* kFaultInRun = "run";        // the run itself, or the page
