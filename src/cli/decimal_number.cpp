// Decimal numbers read by the C++ library's std::from_chars.
#include "cli/decimal_number.h"

#include <charconv>
#include <system_error>

bool ReadDecimalNumber(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}
