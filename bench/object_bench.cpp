// A frame of each built-in object in the flat and the perspective view and the perspective pair,
// turned as in the movie, on the standard VGA: the time of a frame and of each line it draws,
// which the cross's sets the measure for.
#include <benchmark/benchmark.h>

#include <string>

#include "control/driver.h"
#include "render/view_state.h"
#include "render/views.h"
#include "scene/builtin_objects.h"
#include "scene/scene_model.h"
#include "started_program.h"

namespace {

enum class View { Flat, Perspective, Binocular };

void BM_ObjectFrame(benchmark::State& state, const std::string& name, View view) {
  UseObject(*BuiltInObject(name));
  {
    HeadlessProgram program(AdapterKind::Vga, 256);
    ViewFlags.flatView = view == View::Flat ? 1 : 0;
    ViewFlags.binocular = view == View::Binocular ? 1 : 0;
    for (auto _ : state) {
      DrawFrame(ViewFlags.flatView != 0, EyeDistance);
      benchmark::ClobberMemory();
    }
    const auto edges = static_cast<double>(SceneObject.edges.size());
    const double lines = (view == View::Binocular ? 2 * edges : edges) + 4;
    state.counters["line"] = benchmark::Counter(
        lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["lines"] = lines;
  }
  UseObject(CrossObject());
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
          [object, v = view.view](benchmark::State& state) { BM_ObjectFrame(state, object, v); });
    }
  }
  return true;
}();

}  // namespace
