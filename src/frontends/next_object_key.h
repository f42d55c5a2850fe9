// F4, the window's and the terminal's key for the next object, in order with the keys typed
// around it: the object changes once the program has read every key typed before it and waits
// for another, and keys typed after it wait behind it, as the PC's type-ahead keeps them. The F4
// key itself then goes to the program, which has no command for it and draws a frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "pc/keyboard.h"

class NextObjectKeys {
 public:
  // F4: 0, then its scan code.
  static constexpr Key kKey{0, static_cast<std::uint8_t>(scan::kF1 + 3)};

  explicit NextObjectKeys(std::function<void()> nextObject) : nextObject_(std::move(nextObject)) {}

  // A key typed; `waiting` while the program waits for a key.
  void Type(const Key& key, Keyboard& keyboard, bool waiting) {
    if (!nextObject_ || (count_ == 0 && key != kKey)) {
      keyboard.Push(key);
      return;
    }
    // Beyond the type-ahead's size keys are dropped, as the PC drops them.
    if (count_ < static_cast<int>(held_.size())) held_[static_cast<std::size_t>(count_++)] = key;
    if (waiting) Release(keyboard);
  }

  // The program waits for a key: the keys held go on, up to an F4 that has to wait for the
  // keys before it to be read.
  void Release(Keyboard& keyboard) {
    int taken = 0;
    while (taken < count_) {
      const Key& key = held_[static_cast<std::size_t>(taken)];
      if (key == kKey) {
        if (!keyboard.Empty()) break;
        nextObject_();
      }
      keyboard.Push(key);
      ++taken;
    }
    for (int i = taken; i < count_; ++i) {
      held_[static_cast<std::size_t>(i - taken)] = held_[static_cast<std::size_t>(i)];
    }
    count_ -= taken;
  }

 private:
  std::function<void()> nextObject_;
  std::array<Key, Keyboard::kCapacity> held_{};
  int count_ = 0;
};
