// The bytes of what goes to the terminal, written into room reserved beforehand: text, and
// numbers in decimal as escape sequences carry them. No allocation while bytes are appended.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

class TerminalBytes {
 protected:
  // The caller has made room for them in buffer_.
  void Append(std::string_view bytes) {
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void AppendNumber(unsigned value) {
    char digits[10];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count > 0) buffer_[used_++] = digits[--count];
  }

  std::vector<char> buffer_;
  std::size_t used_ = 0;
};
