// The adapter's drawing primitives against plain alternatives in the same run: its lines against
// the same lines drawn by SDL2's software renderer, its page clearing against a memset of a page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "measuring.h"
#include "pc/adapter.h"
#include "pc/pc_operations.h"
#include "render/views.h"
#include "started_program.h"

#if VELTOR_BENCH_SDL
#include <SDL.h>
#endif

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 350;

struct Line {
  int x0, y0, x1, y1;
};

// Lines like the program's: mostly short, in every direction, a few crossing the page's edge.
std::vector<Line> SampleLines() {
  std::mt19937 random(1970);
  std::uniform_int_distribution<int> x(-20, kWidth + 19), y(-20, kHeight + 19);
  std::uniform_int_distribution<int> offset(-60, 60);
  std::vector<Line> lines(2000);
  for (Line& line : lines) {
    line.x0 = x(random);
    line.y0 = y(random);
    line.x1 = std::clamp(line.x0 + offset(random), -20, kWidth + 19);
    line.y1 = std::clamp(line.y0 + offset(random), -20, kHeight + 19);
  }
  return lines;
}

// An EGA-sized page of the emulated adapter. Each pass draws in the other of colours 1 and 2: the
// adapter skips a line already drawn in the current colour, and the lines must be drawn each time.
struct AdapterPage {
  AdapterPage() : adapter(AdapterKind::Ega, 256) { adapter.SetMode(16); }
  void Draw(const std::vector<Line>& lines) {
    adapter.SetColour(adapter.Colour() == 1 ? 2 : 1);
    for (const Line& line : lines) {
      adapter.MoveTo(line.x0, line.y0);
      adapter.LineTo(line.x1, line.y1);
    }
  }
  Adapter adapter;
};

#if VELTOR_BENCH_SDL
// An 8-bit surface of the same size under SDL2's software renderer.
class SdlPage {
 public:
  SdlPage() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
    if (surface_ != nullptr) {
      // A new palette is all white: make colour 0 black so that white is colour 1.
      const SDL_Color colours[2] = {{0, 0, 0, 255}, {255, 255, 255, 255}};
      SDL_SetPaletteColors(surface_->format->palette, colours, 0, 2);
      renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    if (renderer_ != nullptr) SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
  }
  ~SdlPage() {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  bool Ready() const { return renderer_ != nullptr; }
  void Draw(const std::vector<Line>& lines) {
    for (const Line& line : lines)
      SDL_RenderDrawLine(renderer_, line.x0, line.y0, line.x1, line.y1);
    // The renderer queues its commands; this draws them.
    SDL_RenderFlush(renderer_);
  }
  bool AnyPixelLit() const {
    const auto* pixels = static_cast<const std::uint8_t*>(surface_->pixels);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (pixels[y * surface_->pitch + x] != 0) return true;
      }
    }
    return false;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

void BM_Lines_Adapter(benchmark::State& state) {
  const std::vector<Line> lines = SampleLines();
  AdapterPage page;
  for (auto _ : state) {
    page.Draw(lines);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_Lines_Adapter);

void BM_Lines_SdlSoftwareRenderer(benchmark::State& state) {
  const std::vector<Line> lines = SampleLines();
  SdlPage page;
  if (!page.Ready()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    page.Draw(lines);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_Lines_SdlSoftwareRenderer);

// Both in turn on the same lines; the ratio is of the two medians.
void BM_Lines_SdlOverAdapter(benchmark::State& state) {
  const std::vector<Line> lines = SampleLines();
  AdapterPage ours;
  SdlPage sdl;
  if (!sdl.Ready()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  std::vector<double> ourTimes, sdlTimes;
  ourTimes.reserve(static_cast<std::size_t>(state.max_iterations));
  sdlTimes.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ours.Draw(lines);
    benchmark::ClobberMemory();
    const auto middle = std::chrono::steady_clock::now();
    sdl.Draw(lines);
    benchmark::ClobberMemory();
    const auto end = std::chrono::steady_clock::now();
    ourTimes.push_back(Seconds(middle - start));
    sdlTimes.push_back(Seconds(end - middle));
  }
  if (!sdl.AnyPixelLit()) state.SkipWithError("SDL drew nothing");
  const double ourMedian = Median(ourTimes), sdlMedian = Median(sdlTimes);
  const double perLine = 1e9 / static_cast<double>(lines.size());
  state.counters["adapter_ns_per_line"] = ourMedian * perLine;
  state.counters["sdl_ns_per_line"] = sdlMedian * perLine;
  state.counters["sdl_over_adapter"] = sdlMedian / ourMedian;
}
BENCHMARK(BM_Lines_SdlOverAdapter);
#endif

// ClearScreen of a page holding a movie-like flat-view frame, against a memset of a whole page.
void BM_ClearScreen_MemsetOverClear(benchmark::State& state) {
  HeadlessProgram program(AdapterKind::Vga, 256);
  const auto* mode = program.adapter.Mode();
  std::vector<std::uint8_t> plainPage(static_cast<std::size_t>(mode->width * mode->height), 1);
  std::vector<double> clearTimes, memsetTimes;
  clearTimes.reserve(static_cast<std::size_t>(state.max_iterations));
  memsetTimes.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    DrawFrame(true, 3.5);
    const auto start = std::chrono::steady_clock::now();
    ClearScreen(0);
    benchmark::ClobberMemory();
    const auto middle = std::chrono::steady_clock::now();
    std::memset(plainPage.data(), 0, plainPage.size());
    benchmark::ClobberMemory();
    const auto end = std::chrono::steady_clock::now();
    clearTimes.push_back(Seconds(middle - start));
    memsetTimes.push_back(Seconds(end - middle));
  }
  benchmark::DoNotOptimize(plainPage.data());
  const double clearMedian = Median(clearTimes), memsetMedian = Median(memsetTimes);
  state.counters["clear_us"] = clearMedian * 1e6;
  state.counters["memset_us"] = memsetMedian * 1e6;
  state.counters["memset_over_clear"] = memsetMedian / clearMedian;
}
BENCHMARK(BM_ClearScreen_MemsetOverClear);

}  // namespace
