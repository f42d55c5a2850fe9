// The checked run: a front end that feeds one key per wait and checks the rules between keys.
#include "support/checked_run.h"

#include <algorithm>
#include <cmath>

#include "control/driver.h"
#include "control/video_mode.h"
#include "control/world_window.h"
#include "scene/rotation_step.h"
#include "scene/scene_model.h"
#include "support/program_harness.h"

namespace {

// Runs the program under a front end that types a fixed list of keys and tests the program's
// global state as it goes. RunChecked hands the front end to the machine; from then on the program
// drives it, calling back for each shown page and each wait for a key. A wait first checks what
// the previous key left behind, then pushes the next one. The first broken rule is stored in the
// result and ends the run by an exception, as do the end of the keys and the frame limit.
constexpr double kSceneFromBodyBound = 1e-11;
// sqrt(3) plus the drift that rounding can build up over millions of rotations.
const double kLargestRadius = std::sqrt(3.0) + 1e-6;

bool IsBodyRotationKey(std::uint8_t code) {
  switch (code) {
    case '7':
    case '8':
    case '9':
    case '0':
    case '-':
    case '=':
    case 'J':
    case 'K':
    case 'L':
    case 'j':
    case 'k':
    case 'l':
    case ';':
    case '\'':
    case '[': return true;
    default: return false;
  }
}

class CheckingFrontEnd : public FrontEnd {
 public:
  CheckingFrontEnd(const Key* keys, std::size_t count, long long frameLimit,
                   CheckedRunResult& result)
      : keys_(keys), count_(count), frameLimit_(frameLimit), result_(result) {}

  void ModeChanged(const Adapter&) override {}
  void TextCleared(const Adapter&) override {}
  void TextLineWritten(const Adapter&, std::string_view) override {}

  void PageShown(const Adapter& adapter, Keyboard&) override {
    // Counting comes before the test, so the first frame is number 1: with 4 pages, frame 1
    // belongs on page 1 and frame 4 on page 0. The lower bound of 1 keeps the remainder defined
    // when the adapter reports no pages.
    ++result_.framesShown;
    const long long pages = std::max(1, adapter.PageCount());
    const int expected = static_cast<int>(result_.framesShown % pages);
    if (adapter.VisualPage() != expected || adapter.ActivePage() != expected) {
      Fail("frame " + std::to_string(result_.framesShown) + " is on page " +
           std::to_string(adapter.VisualPage()) + ", not " + std::to_string(expected));
    }
    if (LineColour != MainColour) Fail("LineColour is not MainColour at the end of a frame");
    if (result_.framesShown >= frameLimit_) throw RunEnded{};
  }

  void WaitForKey(const Adapter&, Keyboard& keyboard) override {
    // The previous key is checked only now, when the program asks for more input and so has dealt
    // with it. Doing this before the end test means the last key is checked too.
    if (next_ > 0) CheckAfterKey(keys_[next_ - 1]);
    if (next_ == count_) throw RunEnded{};
    keyboard.Push(keys_[next_++]);
    ++result_.keysTyped;
  }

 private:
  void CheckAfterKey(const Key& key) {
    // The first key only closes the intro; the program's state exists from then on.
    if (next_ == 1) {
      step_ = RotationStep;
      return;
    }
    if (RotationStep.degrees != step_.degrees || RotationStep.sine != step_.sine ||
        RotationStep.cosine != step_.cosine) {
      Fail("RotationStep changed by key " + std::to_string(key.code));
    }
    if (key.code != 0 && IsBodyRotationKey(key.code) &&
        FrameTimesBodyDeviation() > kSceneFromBodyBound) {
      Fail("Scene differs from F x BodyScene after key " + std::to_string(key.code));
    }
    const VertexSet& c = Scene;
    for (int v = 1; v <= c.Count(); ++v) {
      const auto i = static_cast<std::size_t>(v);
      const double r =
          std::sqrt(c.X[i] * c.X[i] + c.Y[i] * c.Y[i] + c.Z[i] * c.Z[i] + c.W[i] * c.W[i]);
      // Written as a negated comparison so that a NaN radius, for which every ordering is false,
      // also fails.
      if (!(r <= kLargestRadius)) Fail("a vertex lies " + std::to_string(r) + " from the origin");
    }
    if (LineColour != MainColour) Fail("LineColour is not MainColour between frames");
  }

  void Fail(const std::string& what) {
    // The message goes into the result before the throw, because the caller reads it there after
    // the stack has unwound.
    if (result_.failure.empty()) result_.failure = what;
    throw RunEnded{99, false, what};
  }

  const Key* keys_;
  std::size_t count_;
  long long frameLimit_;
  std::size_t next_ = 0;
  CheckedRunResult& result_;
  RotationStepRecord step_{};
};

}  // namespace

double FrameTimesBodyDeviation() {
  // The frame as a 4 x 4 matrix whose columns are the images of the unit axis points.
  const FramePoints& f = AxisFrame;
  long double frame[4][4];
  for (int axis = 0; axis < 4; ++axis) {
    // The point arrays count from 1, the matrix from 0, so axis 0 is read from point 1.
    frame[0][axis] = f.X[axis + 1];
    frame[1][axis] = f.Y[axis + 1];
    frame[2][axis] = f.Z[axis + 1];
    frame[3][axis] = f.W[axis + 1];
  }
  long double largest = 0;
  const VertexSet& b = BodyScene;
  const VertexSet& s = Scene;
  for (std::size_t v = 1; v <= static_cast<std::size_t>(s.Count()); ++v) {
    const long double body[4] = {b.X[v], b.Y[v], b.Z[v], b.W[v]};
    const double scene[4] = {s.X[v], s.Y[v], s.Z[v], s.W[v]};
    for (int row = 0; row < 4; ++row) {
      long double expected = 0;
      for (int axis = 3; axis >= 0; --axis) expected += frame[row][axis] * body[axis];
      // The result is the largest error of a single coordinate, not a distance: errors of 3e-12 in
      // X and 4e-12 in Y give 4e-12.
      largest = std::max(largest, std::fabs(expected - scene[row]));
    }
  }
  return static_cast<double>(largest);
}

CheckedRunResult RunChecked(Adapter& adapter, const Key* keys, std::size_t count,
                            long long frameLimit) {
  CheckedRunResult result;
  Keyboard keyboard;
  // The front end keeps a reference to the result and the bare key pointer, so both must outlive
  // the run.
  CheckingFrontEnd frontEnd(keys, count, frameLimit, result);
  RunOnMachine(adapter, keyboard, frontEnd, ScreenAfterRun::AsLeft);
  return result;
}
