// The type-ahead queue.
#include "pc/keyboard.h"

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
