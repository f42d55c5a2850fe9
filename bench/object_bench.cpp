// A frame of each built-in object in the flat and the perspective view and the perspective pair,
// turned as in the movie, on the standard VGA, against the same frame without the object's lines
// (the page cleared and flipped, the axes drawn) and against the cross's two frames, all measured
// in turns: the frame's cost per line drawn, and the marginal cost of a line and of a pixel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "control/driver.h"
#include "measuring.h"
#include "render/display_state.h"
#include "render/view_state.h"
#include "render/views.h"
#include "scene/builtin_objects.h"
#include "scene/scene_model.h"
#include "started_program.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class View { Flat, Perspective, Binocular };

// Frames timed together: enough that the clock's cost is nothing beside them; and the turns of
// each of the four frames measured.
constexpr int kFramesPerTurn = 64;
constexpr int kTurns = 40;

// What a frame of an object in the view draws.
struct FrameShape {
  double lines = 0;    // the object's lines, both images in the pair
  double pixels = 0;   // the pixels of those lines that the adapter draws
  double repeats = 0;  // the object's lines it skips as drawn already on the page
};

// The object made the program's and turned as in the movie, both pages drawn once.
void Show(const Object& object) {
  UseObject(object);
  TurnSceneLikeTheMovie();
  for (int i = 0; i < 2; ++i) DrawFrame(ViewFlags.flatView != 0, EyeDistance);
}

// The lines of the object on the page drawn last, their pixels counted once for each line the
// adapter draws (a line drawn again in the same colour on the same page is skipped).
FrameShape ShapeOfLastFrame(const Adapter& adapter) {
  FrameShape shape;
  std::set<std::tuple<int, int, int, int, int>> drawn;
  for (const PageLine& line : adapter.LinesOf(DisplayPages.drawPage)) {
    if (line.image == LineImage::Axes) continue;
    shape.lines += 1;
    if (!drawn.insert({line.x0, line.y0, line.x1, line.y1, line.colour}).second) {
      shape.repeats += 1;
      continue;
    }
    shape.pixels += std::max(std::abs(line.x1 - line.x0), std::abs(line.y1 - line.y0)) + 1;
  }
  return shape;
}

// Seconds a frame of the object shown, over a turn of frames.
double TimeFrames() {
  const auto start = Clock::now();
  for (int i = 0; i < kFramesPerTurn; ++i) {
    DrawFrame(ViewFlags.flatView != 0, EyeDistance);
    benchmark::ClobberMemory();
  }
  return Seconds(Clock::now() - start) / kFramesPerTurn;
}

// The object's frame and the same frame without the object's lines, in turns.
struct Measured {
  std::vector<double> frame, bare;
};

void TimeTurn(const Object& object, const Object& bare, Measured& into) {
  Show(object);
  into.frame.push_back(TimeFrames());
  Show(bare);
  into.bare.push_back(TimeFrames());
}

// The benchmark's time is the object's frame. Counters, medians of the turns: the frame
// (frame_us), the frame without the object's lines (bare_us), the frame over all its lines, the
// axes' four among them (line_ns), the rest over the object's lines (marginal_line_ns) and over
// their pixels (marginal_pixel_ns); each also over the cross's figure measured in the same turns.
void BM_ObjectFrame(benchmark::State& state, const std::string& name, View view) {
  const Object object = *BuiltInObject(name);
  const Object cross = CrossObject();
  Object bareObject = object, bareCross = cross;
  bareObject.edges.clear();
  bareCross.edges.clear();
  UseObject(LinesOfAFrame(object) > LinesOfAFrame(cross) ? object : cross);
  {
    HeadlessProgram program(AdapterKind::Vga, 256);
    ViewFlags.flatView = view == View::Flat ? 1 : 0;
    ViewFlags.binocular = view == View::Binocular ? 1 : 0;
    Show(object);
    const FrameShape shape = ShapeOfLastFrame(program.adapter);
    Show(cross);
    const FrameShape crossShape = ShapeOfLastFrame(program.adapter);

    Measured measured, crossMeasured;
    bool objectFirst = true;
    for (auto _ : state) {
      if (objectFirst) TimeTurn(object, bareObject, measured);
      TimeTurn(cross, bareCross, crossMeasured);
      if (!objectFirst) TimeTurn(object, bareObject, measured);
      objectFirst = !objectFirst;
      state.SetIterationTime(measured.frame.back());
    }
    const auto figures = [](const Measured& m, const FrameShape& s) {
      const double frame = Median(m.frame), bare = Median(m.bare);
      return std::tuple{frame, bare, frame / (s.lines + 4), (frame - bare) / s.lines,
                        (frame - bare) / s.pixels};
    };
    const auto [frame, bare, line, marginalLine, marginalPixel] = figures(measured, shape);
    const auto [crossFrame, crossBare, crossLine, crossMarginalLine, crossMarginalPixel] =
        figures(crossMeasured, crossShape);
    state.counters["lines"] = shape.lines;
    state.counters["repeats"] = shape.repeats;
    state.counters["pixels_per_line"] = shape.pixels / (shape.lines - shape.repeats);
    state.counters["frame_us"] = frame * 1e6;
    state.counters["bare_us"] = bare * 1e6;
    state.counters["line_ns"] = line * 1e9;
    state.counters["marginal_line_ns"] = marginalLine * 1e9;
    state.counters["marginal_pixel_ns"] = marginalPixel * 1e9;
    state.counters["line_over_cross"] = line / crossLine;
    state.counters["marginal_line_over_cross"] = marginalLine / crossMarginalLine;
    state.counters["marginal_pixel_over_cross"] = marginalPixel / crossMarginalPixel;
  }
  UseObject(cross);
}

const bool kRegistered = [] {
  const struct {
    View view;
    const char* name;
  } views[] = {{View::Flat, "Flat"},
               {View::Perspective, "Perspective"},
               {View::Binocular, "PerspectiveBinocular"}};
  for (const char* object : {"cross", "5-cell", "tesseract", "16-cell", "24-cell", "120-cell",
                             "600-cell", "duoprism:5,7"}) {
    for (const auto& view : views) {
      benchmark::RegisterBenchmark(
          (std::string("BM_ObjectFrame/") + object + "/" + view.name).c_str(),
          [object, v = view.view](benchmark::State& state) { BM_ObjectFrame(state, object, v); })
          ->UseManualTime()
          ->Iterations(kTurns)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
