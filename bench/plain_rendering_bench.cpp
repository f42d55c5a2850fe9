// The yardstick for the movie: the same frames drawn the plain way, each page cleared with memset
// and each line a textbook Bresenham that tests every pixel against the page, against the
// process `veltor --keys=M` in the same run. The frames are the device calls of the program's own
// movie, recorded once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "control/movie.h"
#include "measuring.h"
#include "support/recorded_pc_operations.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 350;  // the movie on the standard VGA: two pages of mode 16

struct PlainLine {
  int x0, y0, x1, y1;
  std::uint8_t colour;
};

struct PlainFrame {
  int page = 0;
  std::vector<PlainLine> lines;
};

// The frames of `veltor --keys=M`, from the program's device calls: a frame starts at its clear.
std::vector<PlainFrame> MovieFrames() {
  RunRecorded({'M'});
  std::vector<PlainFrame> frames;
  int page = 0, colour = 0, penX = 0, penY = 0;
  for (const PcCall& call : Recorded.calls) {
    if (call.name == "SetActivePage") {
      page = call.a;
    } else if (call.name == "ClearScreen") {
      frames.push_back(PlainFrame{page, {}});
    } else if (call.name == "SetColour") {
      colour = call.a;
    } else if (call.name == "MoveTo") {
      penX = call.a, penY = call.b;
    } else if (call.name == "LineTo" && !frames.empty()) {
      frames.back().lines.push_back(
          PlainLine{penX, penY, call.a, call.b, static_cast<std::uint8_t>(colour)});
      penX = call.a, penY = call.b;
    }
  }
  Recorded.calls.clear();
  Recorded.calls.shrink_to_fit();
  return frames;
}

void TextbookLine(std::uint8_t* page, PlainLine line) {
  int x = line.x0, y = line.y0;
  const int dx = std::abs(line.x1 - x), dy = -std::abs(line.y1 - y);
  const int sx = x < line.x1 ? 1 : -1, sy = y < line.y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) page[y * kWidth + x] = line.colour;
    if (x == line.x1 && y == line.y1) break;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x += sx;
    if (twice <= dx) error += dx, y += sy;
  }
}

void PlainRendering(const std::vector<PlainFrame>& frames, std::vector<std::uint8_t>& pages) {
  for (const PlainFrame& frame : frames) {
    std::uint8_t* page = pages.data() + static_cast<std::ptrdiff_t>(frame.page) * kWidth * kHeight;
    std::memset(page, 0, static_cast<std::size_t>(kWidth) * kHeight);
    for (const PlainLine& line : frame.lines) TextbookLine(page, line);
    benchmark::ClobberMemory();
  }
}

// The frame after the intro and one after each step of the movie, each with its lines.
bool WholeMovie(const std::vector<PlainFrame>& frames) {
  const std::size_t expected = MovieRuns.size() * kMovieStepsPerRun + 1;
  return frames.size() == expected &&
         std::none_of(frames.begin(), frames.end(), [](const auto& f) { return f.lines.empty(); });
}

void BM_PlainRenderingOfTheMovie(benchmark::State& state) {
  const std::vector<PlainFrame> frames = MovieFrames();
  if (!WholeMovie(frames)) state.SkipWithError("the recorded movie is not whole");
  std::vector<std::uint8_t> pages(2 * kWidth * kHeight);
  for (auto _ : state) PlainRendering(frames, pages);
  state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_PlainRenderingOfTheMovie)->Unit(benchmark::kMillisecond);

// The process and the plain rendering in turn; the ratio is of the two medians.
void BM_MovieProcessOverPlainRendering(benchmark::State& state) {
  const std::vector<PlainFrame> frames = MovieFrames();
  if (!WholeMovie(frames)) state.SkipWithError("the recorded movie is not whole");
  std::vector<std::uint8_t> pages(2 * kWidth * kHeight);
  std::vector<double> processTimes, plainTimes;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!RunMovieProcess()) {
      state.SkipWithError("veltor --keys=M failed");
      break;
    }
    const auto middle = std::chrono::steady_clock::now();
    PlainRendering(frames, pages);
    const auto end = std::chrono::steady_clock::now();
    processTimes.push_back(Seconds(middle - start));
    plainTimes.push_back(Seconds(end - middle));
  }
  const double process = Median(processTimes), plain = Median(plainTimes);
  state.counters["process_ms"] = process * 1e3;
  state.counters["plain_ms"] = plain * 1e3;
  state.counters["process_over_plain"] = plain > 0 ? process / plain : 0;
}
BENCHMARK(BM_MovieProcessOverPlainRendering)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
