// The pointer mapping: drags and wheel notches become rotation and zoom keys.
#include "frontends/pointer_keys.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMostPendingSteps = PointerKeys::kStepsAcrossPicture;
constexpr int kMostPendingZoom = 8;

int Clamp(int steps, int most) { return std::clamp(steps, -most, most); }

// Whole steps in `rest`, taken out of it; the remainder keeps its sign.
int TakeSteps(double& rest, double unit) {
  if (unit <= 0) return 0;
  const double steps = std::trunc(rest / unit);
  rest -= steps * unit;
  return static_cast<int>(steps);
}

}  // namespace

void PointerKeys::SetPictureSize(double width, double height) {
  width_ = std::max(width, 0.0);
  height_ = std::max(height, 0.0);
}

void PointerKeys::Press(double x, double y, bool fourthDimension) {
  dragging_ = true;
  lastX_ = x;
  lastY_ = y;
  restX_ = restY_ = 0;
  verticalNext_ = false;
  if (fourthDimension != fourthPending_) horizontal_ = vertical_ = 0;
  fourthPending_ = fourthDimension;
}

void PointerKeys::Move(double x, double y, Keyboard& keyboard) {
  if (!dragging_) return;
  restX_ += x - lastX_;
  restY_ += y - lastY_;
  lastX_ = x;
  lastY_ = y;
  const int right = TakeSteps(restX_, width_ / kStepsAcrossPicture);
  const int down = TakeSteps(restY_, height_ / kStepsAcrossPicture);
  if (pace_ == Pace::Movie) return;
  horizontal_ = Clamp(horizontal_ + right, kMostPendingSteps);
  vertical_ = Clamp(vertical_ - down, kMostPendingSteps);
  TypeInto(keyboard);
}

void PointerKeys::Release() { dragging_ = false; }

void PointerKeys::Wheel(int notchesTowardsScreen, Keyboard& keyboard) {
  if (pace_ == Pace::Movie) return;
  zoom_ = Clamp(zoom_ + notchesTowardsScreen, kMostPendingZoom);
  TypeInto(keyboard);
}

void PointerKeys::PageShown() {
  // After a key wait the program draws one page for the key; a second page before the next wait
  // is the movie.
  if (pace_ == Pace::Waiting) {
    pace_ = Pace::Drawing;
  } else if (pace_ == Pace::Drawing) {
    pace_ = Pace::Movie;
    Forget();
  }
}

void PointerKeys::KeyWait(Keyboard& keyboard) {
  pace_ = Pace::Waiting;
  TypeInto(keyboard);
}

void PointerKeys::Forget() { horizontal_ = vertical_ = zoom_ = 0; }

void PointerKeys::TypeInto(Keyboard& keyboard) {
  if (pace_ != Pace::Waiting || !keyboard.Empty()) return;
  if (zoom_ != 0) {
    keyboard.Push(CharacterKey(zoom_ > 0 ? 'Z' : 'U'));
    zoom_ += zoom_ > 0 ? -1 : 1;
    return;
  }
  if (horizontal_ == 0 && vertical_ == 0) return;
  // A diagonal drag takes turns: one step across, one up or down.
  const bool vertical = vertical_ != 0 && (horizontal_ == 0 || verticalNext_);
  verticalNext_ = !vertical;
  char key = 0;
  if (vertical) {
    key = fourthPending_ ? (vertical_ > 0 ? '5' : 'G') : (vertical_ > 0 ? '1' : 'A');
    vertical_ += vertical_ > 0 ? -1 : 1;
  } else {
    key = fourthPending_ ? (horizontal_ > 0 ? '6' : 'H') : (horizontal_ > 0 ? '2' : 'S');
    horizontal_ += horizontal_ > 0 ? -1 : 1;
  }
  keyboard.Push(CharacterKey(static_cast<std::uint8_t>(key)));
}
