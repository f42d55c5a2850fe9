// The program's own work: a frame of each view at each screen size, each rotation, and the whole
// movie, in this process and as the veltor process.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "control/driver.h"
#include "control/movie.h"
#include "measuring.h"
#include "render/view_state.h"
#include "render/views.h"
#include "scene/rotations.h"
#include "started_program.h"
#include "support/program_harness.h"

namespace {

// Frames per iteration, shown as the time of one frame.
benchmark::Counter TimePerFrame(double frames) {
  return benchmark::Counter(
      frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

enum class View { Flat, Perspective, Binocular };

// 256 KB of VGA video memory gives two 640x350 pages, 512 KB two 640x480 pages.
void BM_DrawFrame(benchmark::State& state, View view, int videoMemoryKB) {
  HeadlessProgram program(AdapterKind::Vga, videoMemoryKB);
  ViewFlags.flatView = view == View::Flat ? 1 : 0;
  ViewFlags.binocular = view == View::Binocular ? 1 : 0;
  for (auto _ : state) {
    DrawFrame(ViewFlags.flatView != 0, EyeDistance);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(program.adapter.Mode()->width) + "x" +
                 std::to_string(program.adapter.Mode()->height));
}
BENCHMARK_CAPTURE(BM_DrawFrame, Flat / 640x350, View::Flat, 256);
BENCHMARK_CAPTURE(BM_DrawFrame, Flat / 640x480, View::Flat, 512);
BENCHMARK_CAPTURE(BM_DrawFrame, Perspective / 640x350, View::Perspective, 256);
BENCHMARK_CAPTURE(BM_DrawFrame, Perspective / 640x480, View::Perspective, 512);
BENCHMARK_CAPTURE(BM_DrawFrame, PerspectiveBinocular / 640x350, View::Binocular, 256);
BENCHMARK_CAPTURE(BM_DrawFrame, PerspectiveBinocular / 640x480, View::Binocular, 512);

void BM_Rotation(benchmark::State& state, Rotation rotate) {
  HeadlessProgram program(AdapterKind::Vga, 256);
  for (auto _ : state) {
    rotate();
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_Rotation, RotateAboutXW, RotateAboutXW);
BENCHMARK_CAPTURE(BM_Rotation, RotateAboutYW, RotateAboutYW);
BENCHMARK_CAPTURE(BM_Rotation, RotateAboutZW, RotateAboutZW);
BENCHMARK_CAPTURE(BM_Rotation, RotateAboutXY, RotateAboutXY);
BENCHMARK_CAPTURE(BM_Rotation, RotateAboutXZ, RotateAboutXZ);
BENCHMARK_CAPTURE(BM_Rotation, RotateAboutYZ, RotateAboutYZ);
BENCHMARK_CAPTURE(BM_Rotation, BodyRotateAboutXW, BodyRotateAboutXW);
BENCHMARK_CAPTURE(BM_Rotation, BodyRotateAboutYW, BodyRotateAboutYW);
BENCHMARK_CAPTURE(BM_Rotation, BodyRotateAboutZW, BodyRotateAboutZW);
BENCHMARK_CAPTURE(BM_Rotation, BodyRotateAboutXY, BodyRotateAboutXY);
BENCHMARK_CAPTURE(BM_Rotation, BodyRotateAboutXZ, BodyRotateAboutXZ);
BENCHMARK_CAPTURE(BM_Rotation, BodyRotateAboutYZ, BodyRotateAboutYZ);

constexpr int kMovieFrames = static_cast<int>(MovieRuns.size()) * kMovieStepsPerRun;

// The movie key's work from a turned Scene, in the flat view on the standard VGA.
void BM_PlayMovie(benchmark::State& state) {
  HeadlessProgram program(AdapterKind::Vga, 256);
  for (auto _ : state) PlayMovie();
  state.counters["frame"] = TimePerFrame(kMovieFrames);
}
BENCHMARK(BM_PlayMovie)->Unit(benchmark::kMillisecond);

// What `veltor --keys=M` does between its start and its exit, in this process: a new emulated
// PC, the intro, the start-up, the movie and its last frame, the end of the script.
void BM_MovieRun(benchmark::State& state) {
  for (auto _ : state) {
    Adapter adapter(AdapterKind::Vga, StandardVideoMemoryKB(AdapterKind::Vga));
    Keyboard keyboard;
    HeadlessFrontEnd frontEnd({CharacterKey('M')}, nullptr);
    RunOnMachine(adapter, keyboard, frontEnd, ScreenAfterRun::AsLeft);
  }
  state.counters["frame"] = TimePerFrame(kMovieFrames + 1);
}
BENCHMARK(BM_MovieRun)->Unit(benchmark::kMillisecond);

// The veltor process itself, from its start to its exit.
void BM_MovieProcess(benchmark::State& state) {
  for (auto _ : state) {
    if (!RunMovieProcess()) {
      state.SkipWithError("veltor --keys=M failed");
      break;
    }
  }
}
BENCHMARK(BM_MovieProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
