// The mouse in the window, end to end: the real program on a private Xvfb display, dragged on and
// wheeled with xdotool; each gesture must give the picture of the keys it stands for, as the
// headless run of those keys draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/png_file.h"
#include "support/sharp_picture.h"
#include "support/test_files.h"
#include "support/window_session.h"
#include "support/x_session.h"

namespace {

// Whether the window shows the picture: its 4:3 screen area fills the window, and the window
// pixel at the centre of each scaled picture pixel has the colour that scaling the picture
// sharply gives it.
bool Shows(const RgbPicture& shot, const RgbPicture& picture) {
  if (shot.width == 0 || picture.width == 0 || shot.width * 3 != shot.height * 4) return false;
  const RgbPicture scaled = SharplyScaled(picture, shot.width, shot.height);
  for (int y = 0; y < picture.height; ++y) {
    const int wy = (2 * y + 1) * shot.height / (2 * picture.height);
    for (int x = 0; x < picture.width; ++x) {
      const int wx = (2 * x + 1) * shot.width / (2 * picture.width);
      if (shot.At(wx, wy) != scaled.At(wx, wy)) return false;
    }
  }
  return true;
}

// xdotool's words for a drag with the button from one window point to another in moves of at
// most 5 pixels, with Shift held when asked.
std::vector<std::string> Drag(unsigned long window, int button, int x, int y, int toX, int toY,
                              bool shift = false) {
  const std::string id = std::to_string(window);
  std::vector<std::string> words = {"xdotool", "windowfocus", "--sync", id};
  auto moveTo = [&](int atX, int atY) {
    words.insert(words.end(),
                 {"mousemove", "--window", id, std::to_string(atX), std::to_string(atY)});
  };
  moveTo(x, y);
  if (shift) words.insert(words.end(), {"keydown", "shift"});
  words.insert(words.end(), {"mousedown", std::to_string(button)});
  while (x != toX || y != toY) {
    x += std::clamp(toX - x, -5, 5);
    y += std::clamp(toY - y, -5, 5);
    moveTo(x, y);
  }
  words.insert(words.end(), {"mouseup", std::to_string(button)});
  if (shift) words.insert(words.end(), {"keyup", "shift"});
  return words;
}

class WindowPointerTest : public WindowSession {
 protected:
  // Resizes the window and waits until it shows the picture at the new size.
  void Resize(int width, int height, const RgbPicture& shown) {
    ASSERT_TRUE(xvfb_.Run({"xdotool", "windowsize", std::to_string(window_), std::to_string(width),
                           std::to_string(height)}));
    const RgbPicture shot = AwaitScreen([&](const RgbPicture& s) {
      return s.width == width && s.height == height && Shows(s, shown);
    });
    ASSERT_TRUE(shot.width == width && shot.height == height && Shows(shot, shown))
        << "the window is " << shot.width << "x" << shot.height;
  }
};

TEST_F(WindowPointerTest, DragsAndTheWheelGiveThePicturesOfTheirKeys) {
  StartViewer({"--display=window"});
  AwaitScreen(
      [](const RgbPicture& s) { return std::any_of(s.pixels.begin(), s.pixels.end(), Lit); });
  // On the intro screen the pointer does nothing.
  ASSERT_TRUE(xvfb_.Run(Drag(window_, 1, 300, 300, 500, 300)));
  ASSERT_TRUE(xvfb_.Run({"xdotool", "click", "4"}));
  ASSERT_TRUE(xvfb_.TypeKeys(window_, {"Return"}));
  const RgbPicture start = HeadlessPicture("{Enter}");
  // One and a half times the picture's size: a step is 960 / 60 pixels across and 720 / 60 up or
  // down.
  Resize(960, 720, start);

  struct Gesture {
    const char* name;
    std::vector<std::string> xdotool;
    std::string keys;  // the keys it stands for
  };
  const Gesture gestures[] = {
      {"a drag to the right", Drag(window_, 1, 600, 500, 656, 500), "222"},
      {"a drag upwards", Drag(window_, 1, 600, 500, 600, 470), "11"},
      {"a right-button drag to the left", Drag(window_, 3, 700, 400, 644, 400), "HHH"},
      {"a Shift drag downwards", Drag(window_, 1, 700, 400, 700, 430, true), "GG"},
      {"the wheel towards the screen, twice, and away once",
       {"xdotool", "mousemove", "--window", std::to_string(window_), "480", "360", "click", "4",
        "click", "4", "click", "5"},
       "ZZU"},
  };
  std::string keys = "{Enter}";
  for (const Gesture& gesture : gestures) {
    SCOPED_TRACE(gesture.name);
    keys += gesture.keys;
    const RgbPicture expected = HeadlessPicture(keys);
    ASSERT_GT(expected.width, 0);
    ASSERT_TRUE(xvfb_.Run(gesture.xdotool));
    const RgbPicture shot = AwaitScreen([&](const RgbPicture& s) { return Shows(s, expected); });
    EXPECT_TRUE(Shows(shot, expected)) << "not the picture of " << keys;
  }

  // The steps follow the window's size: at 800x600 a drag of 46 pixels is three steps, where it
  // was two and a bit at 960x720.
  const RgbPicture before = HeadlessPicture(keys);
  Resize(800, 600, before);
  keys += "222";
  const RgbPicture expected = HeadlessPicture(keys);
  ASSERT_TRUE(xvfb_.Run(Drag(window_, 1, 300, 200, 346, 200)));
  const RgbPicture shot = AwaitScreen([&](const RgbPicture& s) { return Shows(s, expected); });
  EXPECT_TRUE(Shows(shot, expected)) << "not the picture of " << keys;

  ASSERT_TRUE(xvfb_.TypeKeys(window_, {"q"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
}

}  // namespace
