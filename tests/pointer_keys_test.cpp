// The pointer mapping: which keys a drag, a diagonal, the wheel type, and when they are typed.
#include "frontends/pointer_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The program's side: takes every key in the type-ahead, draws its page and waits again.
std::string RunProgram(PointerKeys& pointer, Keyboard& keyboard) {
  std::string typed;
  Key key{};
  while (keyboard.Pop(key)) {
    typed += static_cast<char>(key.code);
    pointer.PageShown();
    pointer.KeyWait(keyboard);
  }
  return typed;
}

// A drag from (x0, y0) to (x1, y1) in `moves` equal moves, the program keeping pace.
std::string Drag(PointerKeys& pointer, Keyboard& keyboard, double x0, double y0, double x1,
                 double y1, int moves, bool fourth) {
  std::string typed;
  pointer.Press(x0, y0, fourth);
  for (int i = 1; i <= moves; ++i) {
    pointer.Move(x0 + (x1 - x0) * i / moves, y0 + (y1 - y0) * i / moves, keyboard);
    typed += RunProgram(pointer, keyboard);
  }
  pointer.Release();
  return typed;
}

class PointerKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pointer.SetPictureSize(640, 480);
    pointer.KeyWait(keyboard);
  }
  PointerKeys pointer;
  Keyboard keyboard;
};

TEST_F(PointerKeysTest, ADragAcrossThePictureIsHalfATurnInTheSenseThatFollowsThePointer) {
  struct Case {
    double x1, y1;
    bool fourth;
    char key;
  };
  // From the centre (320, 240); screen y grows downwards, the picture's y upwards.
  const Case cases[] = {
      {960, 240, false, '2'}, {-320, 240, false, 'S'}, {320, -240, false, '1'},
      {320, 720, false, 'A'}, {960, 240, true, '6'},   {-320, 240, true, 'H'},
      {320, -240, true, '5'}, {320, 720, true, 'G'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key));
    // Moves of a pixel or so: the parts of a step add up.
    const std::string typed = Drag(pointer, keyboard, 320, 240, c.x1, c.y1, 700, c.fourth);
    EXPECT_EQ(typed, std::string(PointerKeys::kStepsAcrossPicture, c.key));
  }
}

TEST_F(PointerKeysTest, ADiagonalDragTakesTurnsAcrossAndUpOrDown) {
  struct Case {
    double dx, dy;
    const char* typed;
  };
  // A step is 640 / 60 pixels across and 480 / 60 up or down.
  const Case cases[] = {
      {64, -48, "212121212121"},
      {54, -16, "2121222"},
      {-22, 40, "SASAAAA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Drag(pointer, keyboard, 320, 240, 320 + c.dx, 240 + c.dy, 1, false), c.typed);
  }
}

TEST_F(PointerKeysTest, KeysWaitForAnEmptyTypeAheadAndAProgramThatReadsKeys) {
  ASSERT_TRUE(keyboard.Push(CharacterKey('P')));
  pointer.Press(0, 0, false);
  pointer.Move(32, 0, keyboard);  // three steps
  EXPECT_EQ(keyboard.Count(), 1);
  EXPECT_EQ(pointer.PendingHorizontal(), 3);
  EXPECT_EQ(RunProgram(pointer, keyboard), "P222");

  // While the key's page is drawn, steps wait for the program's next key wait.
  ASSERT_TRUE(keyboard.Push(CharacterKey('B')));
  Key key{};
  ASSERT_TRUE(keyboard.Pop(key));
  pointer.PageShown();
  pointer.Move(0, 0, keyboard);
  EXPECT_TRUE(keyboard.Empty());
  pointer.KeyWait(keyboard);
  EXPECT_EQ(RunProgram(pointer, keyboard), "SSS");
}

TEST_F(PointerKeysTest, ALongDragWaitsAtMostHalfATurn) {
  ASSERT_TRUE(keyboard.Push(CharacterKey('R')));
  pointer.Press(0, 0, true);
  pointer.Move(640 * 3, 0, keyboard);
  EXPECT_EQ(RunProgram(pointer, keyboard), "R" + std::string(60, '6'));
}

TEST_F(PointerKeysTest, TheMovieDropsThePointer) {
  ASSERT_TRUE(keyboard.Push(CharacterKey('M')));
  Key key{};
  ASSERT_TRUE(keyboard.Pop(key));
  pointer.PageShown();
  pointer.Press(0, 0, false);
  pointer.Move(100, 0, keyboard);  // before the movie's second page: still dropped with it
  pointer.PageShown();
  pointer.Move(300, 0, keyboard);
  pointer.Wheel(3, keyboard);
  pointer.PageShown();
  EXPECT_TRUE(keyboard.Empty());
  pointer.KeyWait(keyboard);
  EXPECT_TRUE(keyboard.Empty());
  // After the movie the drag goes on from where the pointer is.
  pointer.Move(332, 0, keyboard);
  EXPECT_EQ(RunProgram(pointer, keyboard), "222");
}

TEST_F(PointerKeysTest, TheWheelZoomsInTowardsTheScreenAndOutAway) {
  pointer.Wheel(2, keyboard);
  EXPECT_EQ(RunProgram(pointer, keyboard), "ZZ");
  pointer.Wheel(-3, keyboard);
  EXPECT_EQ(RunProgram(pointer, keyboard), "UUU");
}

TEST_F(PointerKeysTest, NothingMovesWithoutAButtonOrAPicture) {
  pointer.Move(640, 0, keyboard);
  EXPECT_TRUE(keyboard.Empty());
  pointer.SetPictureSize(0, 0);
  pointer.Press(0, 0, false);
  pointer.Move(640, 480, keyboard);
  EXPECT_TRUE(keyboard.Empty());
}

}  // namespace
