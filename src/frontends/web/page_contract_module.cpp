// Writes contract.js, the page's module of what it and the program agree on (page_contract.h),
// on standard output; run by node at build time.
#include <cstdio>

#include "frontends/web/page_contract.h"

int main() {
  std::printf(
      "// Made at build time from src/frontends/web/page_contract.h, which says what these are.\n"
      "export const kLineNumbers = %d;\n"
      "export const kViewBits = { flat: %d, binocular: %d, axes: %d, slice: %d, depth: %d };\n"
      "export const kFaultIn = { linkKeys: '%s', run: '%s' };\n",
      kCanvasLineNumbers, kFlatViewBit, kBinocularBit, kAxesBit, kSliceBit, kDepthBit,
      kFaultInLinkKeys, kFaultInRun);
  return 0;
}
