// The pointer as keys: a drag on the picture turns the scene, the wheel and a pinch zoom. Every
// front end with a pointer (the window, the terminal, the web page) types the same keys for it.
#pragma once

#include <cstdint>

#include "pc/keyboard.h"

// Drag with the left button: turns about YW (horizontal; keys 2 and S) and XW (vertical; 1 and
// A). With Shift or the right button, the fourth dimension: YZ (horizontal; 6 and H) and XZ
// (vertical; 5 and G). The sense makes the near side of the picture follow the pointer. A drag
// across the whole picture is 60 steps of 3 degrees, half a turn.
//
// A key is typed only while the program waits for one and the type-ahead is empty, so that the
// pointer never queues keys behind the user's own; the steps of a drag wait meanwhile (at most
// half a turn in each direction). During the movie, which reads no key, the pointer is dropped.
class PointerKeys {
 public:
  static constexpr int kStepsAcrossPicture = 60;

  // The size of the picture on the screen, in the pointer's units. Nothing moves when it is 0.
  void SetPictureSize(double width, double height);

  void Press(double x, double y, bool fourthDimension);
  void Move(double x, double y, Keyboard& keyboard);
  void Release();
  bool Dragging() const { return dragging_; }

  // Wheel notches (or pinch steps): positive towards the screen (zoom in, "Z"), negative away
  // ("U").
  void Wheel(int notchesTowardsScreen, Keyboard& keyboard);

  // The program's pace, told by the front end: a page was shown; the program waits for a key.
  void PageShown();
  void KeyWait(Keyboard& keyboard);

  // Steps waiting to be typed: turns to the right and upwards (negative: left, down), and zoom.
  int PendingHorizontal() const { return horizontal_; }
  int PendingVertical() const { return vertical_; }
  int PendingZoom() const { return zoom_; }

 private:
  enum class Pace { Waiting, Drawing, Movie };

  // Types one waiting step when the program waits and the type-ahead is empty.
  void TypeInto(Keyboard& keyboard);
  void Forget();

  double width_ = 0;
  double height_ = 0;
  bool dragging_ = false;
  double lastX_ = 0;
  double lastY_ = 0;
  double restX_ = 0;  // the part of a step not yet typed, in pointer units
  double restY_ = 0;
  int horizontal_ = 0;
  int vertical_ = 0;
  bool fourthPending_ = false;  // which plane the waiting steps turn in
  int zoom_ = 0;
  bool verticalNext_ = false;
  Pace pace_ = Pace::Drawing;
};
