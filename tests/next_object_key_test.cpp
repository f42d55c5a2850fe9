// F4 in order with the keys around it: the object changes only once the keys typed before it are
// read and the program waits, and the keys after it wait behind it.
#include "frontends/next_object_key.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The keys in the type-ahead, read out: a letter for a character, "F4" for F4.
std::string Read(Keyboard& keyboard) {
  std::string keys;
  Key key;
  while (keyboard.Pop(key))
    keys += key == NextObjectKeys::kKey ? "F4" : std::string(1, static_cast<char>(key.code));
  return keys;
}

}  // namespace

TEST(NextObjectKeys, ChangeTheObjectInTurnWithTheKeysAroundThem) {
  int changes = 0;
  NextObjectKeys keys([&changes] { ++changes; });
  Keyboard keyboard;
  // While the program waits with nothing typed ahead: at once, the key behind it.
  keys.Type(NextObjectKeys::kKey, keyboard, true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Read(keyboard), "F4");
  // Typed during the movie, after a key and before two: held until the program waits again and
  // has read the key before it.
  keys.Type(CharacterKey('1'), keyboard, false);
  keys.Type(NextObjectKeys::kKey, keyboard, false);
  keys.Type(CharacterKey('2'), keyboard, false);
  keys.Type(NextObjectKeys::kKey, keyboard, false);
  keys.Type(CharacterKey('3'), keyboard, false);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Read(keyboard), "1");
  keys.Release(keyboard);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Read(keyboard), "F42");
  keys.Release(keyboard);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(Read(keyboard), "F43");
  keys.Release(keyboard);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(Read(keyboard), "");
  // Without an object to change to, F4 is the PC's key alone.
  NextObjectKeys none({});
  none.Type(NextObjectKeys::kKey, keyboard, true);
  none.Type(CharacterKey('4'), keyboard, false);
  EXPECT_EQ(Read(keyboard), "F44");
}
