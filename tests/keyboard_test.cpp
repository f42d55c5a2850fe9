// The type-ahead and ReadKey's two codes for a key without a character.
#include <gtest/gtest.h>

#include "frontends/headless_front_end.h"
#include "pc/machine.h"
#include "pc/pc_operations.h"

// Checks the key buffer by itself, then ReadKey on top of it. ReadKey takes no arguments, so
// InstallMachine has to come first to give it an adapter, a keyboard and a front end that supplies
// the script.
TEST(Keyboard, HoldsFifteenKeysInOrderAndDropsTheRest) {
  Keyboard keyboard;
  for (int i = 0; i < 20; ++i) {
    // Push reports whether the key was kept: true for 'a' to 'o', false for the five after them.
    EXPECT_EQ(keyboard.Push(CharacterKey(static_cast<std::uint8_t>('a' + i))), i < 15);
  }
  Key key{};
  for (int i = 0; i < 15; ++i) {
    ASSERT_TRUE(keyboard.Pop(key));
    EXPECT_EQ(key.code, 'a' + i);
  }
  EXPECT_FALSE(keyboard.Pop(key));
  // Wrapping around the ring keeps the order.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 10; ++i) keyboard.Push(CharacterKey(static_cast<std::uint8_t>(i)));
    for (int i = 0; i < 10; ++i) {
      ASSERT_TRUE(keyboard.Pop(key));
      EXPECT_EQ(key.code, i);
    }
  }
}

TEST(ReadKey, GivesZeroThenTheScanCodeAndEndsTheRunWhenTheScriptRunsOut) {
  Adapter adapter(AdapterKind::Vga, 256);
  Keyboard keyboard;
  HeadlessFrontEnd frontEnd({CharacterKey('x'), ExtendedKey(scan::kUp), CharacterKey(13)}, nullptr);
  InstallMachine(adapter, keyboard, frontEnd);
  EXPECT_EQ(ReadKey(), 'x');
  // The Up key takes two reads, so three keys make four reads and the fifth throws.
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 72);
  EXPECT_EQ(ReadKey(), 13);
  EXPECT_THROW(ReadKey(), RunEnded);
}

TEST(ReadKey, TakesAScriptLongerThanTheTypeAhead) {
  std::vector<Key> script;
  // Codes start at 1, since a 0 would look like the start of a two-code key.
  for (int i = 0; i < 100; ++i) script.push_back(CharacterKey(static_cast<std::uint8_t>(i + 1)));
  Adapter adapter(AdapterKind::Vga, 256);
  Keyboard keyboard;
  HeadlessFrontEnd frontEnd(script, nullptr);
  InstallMachine(adapter, keyboard, frontEnd);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(ReadKey(), i + 1);
}
