// The slice against the wireframe it replaces: a frame of the 120-cell's slice (the cut of its
// 720 faces and the segments drawn) beside a frame of its 1,200 edges, in the flat and the
// perspective view, with the hyperplane at the centre and off it; and the cut alone.
#include <benchmark/benchmark.h>

#include <string>

#include "control/driver.h"
#include "render/slice_view.h"
#include "render/view_state.h"
#include "render/views.h"
#include "scene/builtin_objects.h"
#include "scene/scene_model.h"
#include "scene/slice.h"
#include "started_program.h"

namespace {

// Each frame case puts its object in use, starts a headless program, sets the view and times
// DrawFrame alone; the cut benchmark times CutSlice without drawing. Edges turns the slice off,
// Slice turns it on, and SliceOverEdges also sets SliceView.rest. The cases are registered before
// main runs, and each puts the cross back at its end.
enum class Drawn { Edges, Slice, SliceOverEdges };

void BM_SliceFrame(benchmark::State& state, const std::string& name, Drawn drawn, bool flat,
                   double w) {
  // The object must be in use before the program is built, since HeadlessProgram sizes its adapter
  // for that object's lines.
  UseObject(*BuiltInObject(name));
  {
    HeadlessProgram program(AdapterKind::Vga, 256);
    // These follow the start-up, which sets the view flags itself.
    ViewFlags.flatView = flat ? 1 : 0;
    SliceView.on = drawn == Drawn::Edges ? 0 : 1;
    SliceView.rest = drawn == Drawn::SliceOverEdges ? 1 : 0;
    SliceView.w = w;
    for (auto _ : state) {
      DrawFrame(ViewFlags.flatView != 0, EyeDistance);
      benchmark::ClobberMemory();
    }
    state.counters["segments"] = drawn == Drawn::Edges ? 0 : LiveSlice.count;
    // SliceView is global, so its settings would otherwise carry over into the next benchmark.
    SliceView = {};
  }
  UseObject(CrossObject());
}

void BM_SliceCut(benchmark::State& state, const std::string& name, double w) {
  UseObject(*BuiltInObject(name));
  {
    HeadlessProgram program(AdapterKind::Vga, 256);
    SliceLines slice;
    // Room is made once, before the loop, to keep it out of the measured time.
    MakeSliceRoom(slice);
    for (auto _ : state) {
      CutSlice(Scene, w, slice);
      benchmark::DoNotOptimize(slice.count);
      benchmark::ClobberMemory();
    }
    state.counters["segments"] = slice.count;
  }
  UseObject(CrossObject());
}

const bool kRegistered = [] {
  const struct {
    Drawn drawn;
    const char* name;
  } drawings[] = {
      {Drawn::Edges, "Edges"}, {Drawn::Slice, "Slice"}, {Drawn::SliceOverEdges, "SliceOverEdges"}};
  for (const char* object : {"120-cell", "cross"}) {
    for (const auto& drawing : drawings) {
      for (const bool flat : {true, false}) {
        for (const double w : {0.0, 0.9}) {
          // An Edges name carries no w, so the second offset would register the same name again.
          if (drawing.drawn == Drawn::Edges && w != 0.0) continue;
          const std::string name = std::string("BM_SliceFrame/") + object + "/" + drawing.name +
                                   (flat ? "/Flat" : "/Perspective") +
                                   (drawing.drawn == Drawn::Edges ? ""
                                    : w == 0                      ? "/w:0"
                                                                  : "/w:0.9");
          // The captures are copies because the benchmark runs after these loops have ended.
          benchmark::RegisterBenchmark(name.c_str(), [=, d = drawing.drawn](benchmark::State& s) {
            BM_SliceFrame(s, object, d, flat, w);
          });
        }
      }
    }
    for (const double w : {0.0, 0.9}) {
      benchmark::RegisterBenchmark(
          (std::string("BM_SliceCut/") + object + (w == 0 ? "/w:0" : "/w:0.9")).c_str(),
          [=](benchmark::State& s) { BM_SliceCut(s, object, w); });
    }
  }
  return true;
}();

}  // namespace
