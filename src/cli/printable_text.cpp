// Escaping of quoted outside text.
#include "cli/printable_text.h"

#include <cstdio>

// Copies printable ASCII byte by byte, names newline and tab, and writes other bytes as two
// hexadecimal digits; a backslash passes unchanged, so the result cannot be decoded back
// unambiguously.
std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out;
}
