// What a front end adds to a frame of the movie: the terminal's braille packing and the bytes of
// what changed, the window's upload of the page, each in the same loop as the program's frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/program_state.h"
#include "frontends/terminal/braille_picture.h"
#include "frontends/terminal/terminal_frame.h"
#include "frontends/window/window_picture.h"
#include "measuring.h"
#include "pc/adapter.h"
#include "render/views.h"
#include "scene/rotations.h"
#include "started_program.h"

#if VELTOR_BENCH_SDL
#include <SDL.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The flat view on the standard VGA (640x350) and the visual pages of a few frames of a turning
// Scene, handed out back and forth so that each picture is one rotation step from the one before,
// as in the movie.
class MovieFrames {
 public:
  static constexpr int kPictures = 8;

  MovieFrames() : program_(AdapterKind::Vga, 256) {
    ViewFlags.flatView = 1;
    ViewFlags.binocular = 0;
    const GraphicsMode* mode = program_.adapter.Mode();
    width_ = mode->width;
    height_ = mode->height;
    const auto bytes = static_cast<std::size_t>(width_ * height_);
    for (int i = 0; i < kPictures; ++i) {
      RotateAboutXW();
      BodyRotateAboutYZ();
      DrawFrame(true, EyeDistance);
      const std::uint8_t* shown = program_.adapter.ShownPixels();
      pictures_.emplace_back(shown, shown + bytes);
    }
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  const Adapter& PC() const { return program_.adapter; }

  // The next picture: 0, 1, ..., 7, 6, ..., 1, 0, 1, ...
  const std::uint8_t* NextPicture() {
    const int period = 2 * (kPictures - 1);
    const int phase = next_++ % period;
    return pictures_[static_cast<std::size_t>(phase < kPictures ? phase : period - phase)].data();
  }

  // The program's own frame, then the front end's work on the next picture, timed apart; the
  // benchmark's time is the front end's. Reports both medians and the front end's share of them.
  template <typename Work>
  void Measure(benchmark::State& state, Work work) {
    std::vector<double> programTimes, frontEndTimes;
    programTimes.reserve(static_cast<std::size_t>(state.max_iterations));
    frontEndTimes.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
      const auto start = Clock::now();
      DrawFrame(true, EyeDistance);
      benchmark::ClobberMemory();
      const auto middle = Clock::now();
      work(NextPicture());
      benchmark::ClobberMemory();
      const auto end = Clock::now();
      state.SetIterationTime(Seconds(end - middle));
      programTimes.push_back(Seconds(middle - start));
      frontEndTimes.push_back(Seconds(end - middle));
    }
    const double programMedian = Median(programTimes);
    const double frontEndMedian = Median(frontEndTimes);
    state.counters["program_us"] = programMedian * 1e6;
    state.counters["front_end_us"] = frontEndMedian * 1e6;
    state.counters["front_end_share"] = frontEndMedian / (programMedian + frontEndMedian);
  }

 private:
  HeadlessProgram program_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::vector<std::uint8_t>> pictures_;
  int next_ = 0;
};

// A terminal of that many columns and rows: the page packed into braille cells and the bytes
// that change the terminal's picture into them, which are not written anywhere.
void BM_TerminalFrame(benchmark::State& state) {
  const auto columns = static_cast<int>(state.range(0));
  const auto rows = static_cast<int>(state.range(1));
  const ColourDepth depth = state.range(2) != 0 ? ColourDepth::TrueColour : ColourDepth::Sixteen;
  MovieFrames frames;
  const PictureFit fit = FitPicture(columns, rows);
  FrameComposer composer;
  composer.Resize(fit);
  BraillePacker packer;
  packer.Resize(frames.Width(), frames.Height(), fit.columns, fit.rows);
  // The terminal already shows the first picture.
  packer.Pack(frames.NextPicture(), composer.Cells());
  composer.Compose(frames.PC().Palette(), depth);

  double bytes = 0;
  std::vector<double> packTimes;
  packTimes.reserve(static_cast<std::size_t>(state.max_iterations));
  frames.Measure(state, [&](const std::uint8_t* picture) {
    const auto start = Clock::now();
    packer.Pack(picture, composer.Cells());
    benchmark::ClobberMemory();
    packTimes.push_back(Seconds(Clock::now() - start));
    const std::string_view written = composer.Compose(frames.PC().Palette(), depth);
    benchmark::DoNotOptimize(written.data());
    bytes += static_cast<double>(written.size());
  });
  if (bytes == 0) state.SkipWithError("no picture differed from the one before");
  state.counters["pack_us"] = Median(packTimes) * 1e6;
  state.counters["bytes_per_frame"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
  state.SetLabel(std::to_string(columns) + "x" + std::to_string(rows) + " terminal, " +
                 std::to_string(fit.columns) + "x" + std::to_string(fit.rows) + " cells, " +
                 (depth == ColourDepth::TrueColour ? "24-bit" : "16") + " colours");
}
BENCHMARK(BM_TerminalFrame)
    ->ArgNames({"columns", "rows", "truecolour"})
    ->Args({160, 48, 0})
    ->Args({240, 67, 0})
    ->Args({240, 67, 1})
    ->UseManualTime();

// The page turned through the palette into ARGB pixels, as the window fills its texture.
void BM_WindowUpload(benchmark::State& state) {
  MovieFrames frames;
  const int pitch = frames.Width() * 4;
  std::vector<std::uint32_t> texture(static_cast<std::size_t>(frames.Width() * frames.Height()));
  frames.Measure(state, [&](const std::uint8_t* picture) {
    IndexedToArgb(picture, frames.Width(), frames.Height(), frames.PC().Palette(), texture.data(),
                  pitch);
  });
  benchmark::DoNotOptimize(texture.data());
}
BENCHMARK(BM_WindowUpload)->UseManualTime();

#if VELTOR_BENCH_SDL
// SDL2's software renderer drawing into a surface of the window's size, with the window's
// streaming texture of the page.
class SoftwareWindow {
 public:
  SoftwareWindow(int width, int height, int pictureWidth, int pictureHeight) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ != nullptr) {
      picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   pictureWidth, pictureHeight);
    }
    if (picture_ != nullptr) SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    // The 4:3 screen area of the window.
    const PictureArea area = FourByThreeArea(width, height);
    area_ = SDL_Rect{area.x, area.y, area.width, area.height};
  }
  ~SoftwareWindow() {
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  bool Ready() const { return picture_ != nullptr; }

  // The window's shown page: the texture filled, then the screen cleared, the picture copied
  // onto it and presented.
  bool Show(const std::uint8_t* pixels, int width, int height, const std::array<Rgb, 16>& palette) {
    void* rows = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_, nullptr, &rows, &pitch) != 0) return false;
    IndexedToArgb(pixels, width, height, palette, rows, pitch);
    SDL_UnlockTexture(picture_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, picture_, nullptr, &area_);
    SDL_RenderPresent(renderer_);
    return true;
  }

  bool AnyPixelLit() const {
    for (int y = 0; y < surface_->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
      for (int x = 0; x < surface_->w; ++x) {
        if ((row[x] & 0xFFFFFF) != 0) return true;
      }
    }
    return false;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;
  SDL_Rect area_{};
};

void BM_WindowUploadSdl(benchmark::State& state) {
  const auto width = static_cast<int>(state.range(0));
  const auto height = static_cast<int>(state.range(1));
  MovieFrames frames;
  SoftwareWindow window(width, height, frames.Width(), frames.Height());
  if (!window.Ready()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  bool shown = true;
  frames.Measure(state, [&](const std::uint8_t* picture) {
    shown = window.Show(picture, frames.Width(), frames.Height(), frames.PC().Palette()) && shown;
  });
  if (!shown) {
    state.SkipWithError(SDL_GetError());
  } else if (!window.AnyPixelLit()) {
    state.SkipWithError("SDL showed nothing");
  }
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " window");
}
BENCHMARK(BM_WindowUploadSdl)
    ->ArgNames({"width", "height"})
    ->Args({640, 480})
    ->Args({1280, 960})
    ->UseManualTime();
#endif

}  // namespace
