// What the page and the program's calls into it agree on: the numbers a shown line takes, the
// bits of the view and where a fault lies. The page reads them from contract.js, which
// page_contract_module.cpp writes from these at build time. (The choices' names come from
// choices/, the keys' meanings from their table.)
#pragma once

#include "frontends/web/canvas_lines.h"

// The view as veltor_view() gives it.
enum PageViewBits {
  kFlatViewBit = 1,
  kBinocularBit = 2,
  kAxesBit = 4,
  kSliceBit = 8,
  kDepthBit = 16,
};

// What a fault the page is told of lies in, besides an option of the page's address, which is
// named by its option's name ("adapter", "video-memory", "binocular", "slice").
inline constexpr const char* kFaultInLinkKeys = "keys";  // the link's key script
inline constexpr const char* kFaultInRun = "run";        // the run itself, or the page
inline constexpr const char* kFaultInObject = "object";  // ?object=, or the object file opened
