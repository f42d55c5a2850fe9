// The PC keyboard's type-ahead: a fixed queue of keys, each a character code or, for a key
// without one, code 0 and a scan code.
#pragma once

#include <array>
#include <cstdint>

struct Key {
  std::uint8_t code;  // character code; 0 for a key without one
  std::uint8_t scan;  // scan code, read only when code is 0

  friend bool operator==(const Key&, const Key&) = default;
};

// Scan codes of the keys without a character code.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;  // F1 to F10 are 59 to 68
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
}  // namespace scan

inline constexpr Key CharacterKey(std::uint8_t code) { return Key{code, 0}; }
inline constexpr Key ExtendedKey(std::uint8_t scanCode) { return Key{0, scanCode}; }

// The scan code the BIOS gives, after a 0, for Alt with a letter (either case), a digit, '-' or
// '='; 0 for any other character, with which Alt gives nothing of its own.
std::uint8_t AltScanCode(char32_t character);
// Ctrl with a letter (either case): the letter's place in the alphabet, 1 to 26; 0 for any other.
std::uint8_t ControlCode(char32_t character);

class Keyboard {
 public:
  // The PC's BIOS holds 15 keys; keys typed beyond that are dropped.
  static constexpr int kCapacity = 15;

  // Adds a key at the end; returns false, dropping it, when the queue is full.
  bool Push(Key key);
  // Takes the oldest key; returns false when the queue is empty.
  bool Pop(Key& key);
  // The key `index` places behind the oldest waiting one, 0 being the oldest; index < Count().
  Key At(int index) const { return keys_[(head_ + index) % kCapacity]; }
  bool Empty() const { return count_ == 0; }
  bool Full() const { return count_ == kCapacity; }
  int Count() const { return count_; }

  // ReadKey's half of the keyboard: the scan code still owed after a 0 was returned.
  bool hasPendingScan = false;
  std::uint8_t pendingScan = 0;

 private:
  std::array<Key, kCapacity> keys_{};
  int head_ = 0;
  int count_ = 0;
};
