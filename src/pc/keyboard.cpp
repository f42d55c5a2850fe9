// The type-ahead queue, and the codes the BIOS gives for Alt and Ctrl with a key.
#include "pc/keyboard.h"

#include <array>
#include <string_view>

namespace {

// The keyboard's three rows of letters, each with the scan code of its first key.
struct LetterRow {
  std::string_view letters;
  int firstScanCode;
};
constexpr std::array<LetterRow, 3> kLetterRows = {
    {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}}};

char32_t LowerCase(char32_t character) {
  return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
}

}  // namespace

std::uint8_t AltScanCode(char32_t character) {
  const char32_t lower = LowerCase(character);
  if (lower >= 'a' && lower <= 'z') {
    for (const LetterRow& row : kLetterRows) {
      const std::size_t at = row.letters.find(static_cast<char>(lower));
      if (at != std::string_view::npos) {
        return static_cast<std::uint8_t>(row.firstScanCode + static_cast<int>(at));
      }
    }
  }
  // The digit row: 1 to 9 and 0, then '-' and '=', are 120 to 131.
  if (character >= '1' && character <= '9') return static_cast<std::uint8_t>(120 + character - '1');
  if (character == '0') return 129;
  if (character == '-') return 130;
  if (character == '=') return 131;
  return 0;
}

std::uint8_t ControlCode(char32_t character) {
  const char32_t lower = LowerCase(character);
  return lower >= 'a' && lower <= 'z' ? static_cast<std::uint8_t>(lower - 'a' + 1) : 0;
}

bool Keyboard::Push(Key key) {
  if (count_ == kCapacity) return false;
  keys_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

bool Keyboard::Pop(Key& key) {
  if (count_ == 0) return false;
  key = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return true;
}
