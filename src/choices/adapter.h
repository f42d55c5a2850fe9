// The emulated display adapter, chosen by the name its card's description gives it.
#pragma once

#include <cstddef>

#include "choices/choice.h"
#include "pc/card.h"

inline constexpr Choice<AdapterKind, kCardDescriptions.size()> kAdapters = [] {
  Choice<AdapterKind, kCardDescriptions.size()> choice{"adapter", {}};
  for (std::size_t i = 0; i < kCardDescriptions.size(); ++i) {
    choice.values[i] =
        NamedValue<AdapterKind>{kCardDescriptions[i].kind, kCardDescriptions[i].name};
  }
  return choice;
}();
