// Writes contract.js, the page's module of what it and the program agree on (page_contract.h),
// on standard output; run by node at build time.
#include <cstdio>

#include "frontends/web/page_contract.h"

int main() {
  std::printf(
      "// What the page and the program agree on, written at build time from the program's\n"
      "// frontends/web/page_contract.h.\n\n"
      "// Numbers a line of the shown lines takes: its ends before rounding, then its colour.\n"
      "export const kLineNumbers = %d;\n"
      "// The bits of the view.\n"
      "export const kViewBits = Object.freeze({ flat: %d, binocular: %d, axes: %d });\n"
      "// Where a fault lies, besides an option of the page's address (named as the option is).\n"
      "export const kFaultIn = Object.freeze({ linkKeys: '%s', run: '%s' });\n",
      kCanvasLineNumbers, kFlatViewBit, kBinocularBit, kAxesBit, kFaultInLinkKeys, kFaultInRun);
  return 0;
}
