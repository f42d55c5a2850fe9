// Decimal numbers where the C++ library reads no double with std::from_chars (the WebAssembly
// build's): digits with an optional fraction, which is every number the page's options give. A
// library reader for all forms (strtod) would cost the page more than the rest of the options.
#include <cstdint>

#include "cli/decimal_number.h"

bool ReadDecimalNumber(std::string_view text, double& value) {
  // Up to 15 significant digits and a power of ten up to 10^22 are exact in a double, so one
  // division rounds the number correctly.
  constexpr int kMostDigits = 15;
  std::uint64_t digits = 0;
  int significant = 0;
  int fraction = 0;
  bool point = false;
  bool any = false;
  for (std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    any = true;
    if (digits == 0 && c == '0') {
      if (point) ++fraction;
      continue;
    }
    if (++significant > kMostDigits) return false;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (point) ++fraction;
  }
  if (!any || fraction > 22) return false;
  double scale = 1;
  for (int i = 0; i < fraction; ++i) scale *= 10;
  value = static_cast<double>(digits) / scale;
  if (text[0] == '-') value = -value;
  return true;
}
