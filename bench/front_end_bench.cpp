// What a front end adds to a frame of the movie: the terminal's braille packing and the bytes of
// what changed, the window's conversion and upload of the page, each for the part of the page
// that changed and for the whole page, in the same loop as the program's frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/driver.h"
#include "frontends/terminal/braille_picture.h"
#include "frontends/terminal/terminal_frame.h"
#include "frontends/window/argb_picture.h"
#include "measuring.h"
#include "pc/adapter.h"
#include "pc/monitor.h"
#include "present/sharp_scaling.h"
#include "present/smooth_picture.h"
#include "present/stereo_pair.h"
#include "render/views.h"
#include "scene/rotations.h"
#include "scene/scene_model.h"
#include "started_program.h"

#if VELTOR_BENCH_SDL
#include <SDL.h>

#include "frontends/window/texture_update.h"
#include "present/shown_screen.h"
#include "render/view_state.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The movie's frames in the flat view on the standard VGA (640x350, two pages flipped): a few
// positions of a turning Scene, drawn back and forth so that each frame is one rotation step from
// the one before, as in the movie.
class MovieFrames {
 public:
  static constexpr int kPositions = 8;

  MovieFrames() : program_(AdapterKind::Vga, 256) {
    ViewFlags.flatView = 1;
    ViewFlags.binocular = 0;
    for (int i = 0; i < kPositions; ++i) {
      RotateAboutXW();
      BodyRotateAboutYZ();
      positions_.push_back(Scene);
    }
    // The pages hold the frames before the first one measured.
    for (int i = 0; i < 2; ++i) NextFrame();
  }

  const Adapter& PC() const { return program_.adapter; }
  int Width() const { return program_.adapter.Mode()->width; }
  int Height() const { return program_.adapter.Mode()->height; }
  const std::uint8_t* Shown() const { return program_.adapter.ShownPixels(); }

  // The program's frame of the next position: 0, 1, ..., 7, 6, ..., 1, 0, 1, ... Returns how long
  // it took.
  double NextFrame() {
    const int period = 2 * (kPositions - 1);
    const int phase = next_++ % period;
    Scene = positions_[static_cast<std::size_t>(phase < kPositions ? phase : period - phase)];
    const auto start = Clock::now();
    DrawFrame(true, EyeDistance);
    benchmark::ClobberMemory();
    return Seconds(Clock::now() - start);
  }

  // Each iteration: the program's frame, then the front end's work on it for the whole page and
  // for the part that changed, in turns first the one and then the other, each timed apart. The
  // benchmark's time is the work on the part that changed. Reports the medians, the part's time
  // against the whole page's, and the front end's share of a frame for both.
  template <typename Whole, typename Changed>
  void Measure(benchmark::State& state, Whole whole, Changed changed) {
    std::vector<double> programTimes, wholeTimes, changedTimes;
    for (auto* times : {&programTimes, &wholeTimes, &changedTimes}) {
      times->reserve(static_cast<std::size_t>(state.max_iterations));
    }
    bool wholeFirst = true;
    for (auto _ : state) {
      programTimes.push_back(NextFrame());
      const auto timed = [](auto& work) {
        const auto start = Clock::now();
        work();
        benchmark::ClobberMemory();
        return Seconds(Clock::now() - start);
      };
      if (wholeFirst) wholeTimes.push_back(timed(whole));
      changedTimes.push_back(timed(changed));
      if (!wholeFirst) wholeTimes.push_back(timed(whole));
      wholeFirst = !wholeFirst;
      state.SetIterationTime(changedTimes.back());
    }
    const double program = Median(programTimes);
    const double wholePage = Median(wholeTimes);
    const double changedPart = Median(changedTimes);
    state.counters["program_us"] = program * 1e6;
    state.counters["whole_page_us"] = wholePage * 1e6;
    state.counters["frame_us"] = changedPart * 1e6;
    state.counters["frame_over_whole"] = changedPart / wholePage;
    state.counters["whole_page_share"] = wholePage / (program + wholePage);
    state.counters["frame_share"] = changedPart / (program + changedPart);
  }

 private:
  HeadlessProgram program_;
  std::vector<VertexSet> positions_;
  int next_ = 0;
};

// A terminal of that many columns and rows: the page packed into braille cells and the bytes
// that change the terminal's picture into them, which are not written anywhere; once for the whole
// page, once for the cells that cover what changed. Both write the same bytes.
void BM_TerminalFrame(benchmark::State& state) {
  const auto columns = static_cast<int>(state.range(0));
  const auto rows = static_cast<int>(state.range(1));
  const ColourDepth depth = state.range(2) != 0 ? ColourDepth::TrueColour : ColourDepth::Sixteen;
  MovieFrames frames;
  const PictureFit fit = FitPicture(columns, rows);
  struct Terminal {
    FrameComposer composer;
    BraillePacker packer;
    std::string_view written;
    double bytes = 0;
  } whole, changed;
  ShownPageCopy copy;
  for (Terminal* terminal : {&whole, &changed}) {
    terminal->composer.Resize(fit);
    terminal->packer.Resize(frames.Width(), frames.Height(), fit.columns, fit.rows);
  }
  // The terminals already show the page before.
  whole.packer.Pack(frames.Shown(), whole.composer.Cells());
  whole.composer.Compose(frames.PC().Palette(), depth);
  const CellArea all = changed.packer.CellsCovering(frames.PC().TakeShownPage(copy));
  changed.packer.Pack(frames.Shown(), changed.composer.Cells(), all);
  changed.composer.Compose(frames.PC().Palette(), depth, all);

  double cells = 0;
  frames.Measure(
      state,
      [&] {
        whole.packer.Pack(frames.Shown(), whole.composer.Cells());
        whole.written = whole.composer.Compose(frames.PC().Palette(), depth);
        benchmark::DoNotOptimize(whole.written.data());
        whole.bytes += static_cast<double>(whole.written.size());
      },
      [&] {
        const CellArea area = changed.packer.CellsCovering(frames.PC().TakeShownPage(copy));
        changed.packer.Pack(frames.Shown(), changed.composer.Cells(), area);
        changed.written = changed.composer.Compose(frames.PC().Palette(), depth, area);
        benchmark::DoNotOptimize(changed.written.data());
        changed.bytes += static_cast<double>(changed.written.size());
        cells += area.columns * area.rows;
      });
  // Compared outside the timing: the last frame's bytes, and how many there were in all.
  if (whole.written != changed.written || whole.bytes != changed.bytes) {
    state.SkipWithError("the cells that changed make other bytes than the whole page");
  } else if (changed.bytes == 0) {
    state.SkipWithError("no frame differed from the one before");
  }
  state.counters["bytes_per_frame"] =
      benchmark::Counter(changed.bytes, benchmark::Counter::kAvgIterations);
  state.counters["cells_packed"] =
      benchmark::Counter(cells / fit.CellCount(), benchmark::Counter::kAvgIterations);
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

// The page turned through the palette into ARGB pixels, as the window fills its texture: all of
// it, as after a mode change, and the part that changed.
void BM_WindowUpload(benchmark::State& state) {
  MovieFrames frames;
  const int width = frames.Width();
  const int pitch = width * 4;
  const auto pixels = static_cast<std::size_t>(width * frames.Height());
  std::vector<std::uint32_t> whole(pixels), changed(pixels);
  ShownPageCopy copy;
  frames.PC().TakeShownPage(copy);
  // The shown page changes from frame to frame, as the pages flip.
  const auto page = [&] {
    return IndexedPicture{frames.Shown(), width, frames.Height(), frames.PC().Palette().data(), 16};
  };
  IndexedToArgb(page(), changed.data(), pitch);
  double converted = 0;
  frames.Measure(
      state, [&] { IndexedToArgb(page(), whole.data(), pitch); },
      [&] {
        const PageArea area = frames.PC().TakeShownPage(copy);
        IndexedAreaToArgb(page(), area,
                          changed.data() + static_cast<std::ptrdiff_t>(area.y) * width + area.x,
                          pitch);
        converted += static_cast<double>(area.width) * area.height;
      });
  if (whole != changed) state.SkipWithError("the part that changed makes another texture");
  state.counters["pixels_converted"] = benchmark::Counter(converted / static_cast<double>(pixels),
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowUpload)->UseManualTime();

// The page shrunk for a window whose screen area is smaller, each texture pixel the first lit
// colour of the block it stands for.
void BM_WindowUploadShrunk(benchmark::State& state) {
  MovieFrames frames;
  ShrunkPicture shrunk;
  shrunk.Resize(frames.Width(), frames.Height(), static_cast<int>(state.range(0)),
                static_cast<int>(state.range(1)));
  std::vector<std::uint32_t> texture(static_cast<std::size_t>(shrunk.Width() * shrunk.Height()));
  for (auto _ : state) {
    frames.NextFrame();
    const auto start = Clock::now();
    const IndexedPicture page{frames.Shown(), frames.Width(), frames.Height(),
                              frames.PC().Palette().data(), 16};
    shrunk.Convert(page, ArgbColours(page), texture.data(), shrunk.Width() * 4);
    benchmark::ClobberMemory();
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
  benchmark::DoNotOptimize(texture.data());
  state.SetLabel(std::to_string(shrunk.Width()) + "x" + std::to_string(shrunk.Height()) +
                 " texture");
}
BENCHMARK(BM_WindowUploadShrunk)
    ->ArgNames({"width", "height"})
    ->Args({468, 351})
    ->Args({320, 240})
    ->UseManualTime();

// The binocular pair side by side, as every front end composes it from the page's lines for each
// frame of the movie with the pair on: both halves cleared and drawn, and laid next to each other.
void BM_StereoPair(benchmark::State& state) {
  MovieFrames frames;
  ViewFlags.binocular = 1;
  StereoPair pair;
  frames.NextFrame();
  for (auto _ : state) {
    frames.NextFrame();
    const IndexedPicture page{frames.Shown(), frames.Width(), frames.Height(),
                              frames.PC().Palette().data(), 16};
    const auto start = Clock::now();
    const IndexedPicture shown =
        pair.Compose(page, frames.PC().ShownLines(), BinocularLayout::CrossEyed);
    benchmark::DoNotOptimize(shown.pixels);
    benchmark::ClobberMemory();
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
  ViewFlags.binocular = 0;
  state.SetLabel(std::to_string(2 * frames.Width()) + "x" + std::to_string(frames.Height()));
}
BENCHMARK(BM_StereoPair)->UseManualTime();

// The page's lines drawn smooth at a screen area's size, as the window's smooth look draws them.
void BM_SmoothLines(benchmark::State& state) {
  MovieFrames frames;
  SmoothPicture smooth;
  const auto width = static_cast<int>(state.range(0));
  const auto height = static_cast<int>(state.range(1));
  smooth.Resize(width, height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  const auto draw = [&] {
    const IndexedPicture page{frames.Shown(), frames.Width(), frames.Height(),
                              frames.PC().Palette().data(), 16};
    return smooth.Draw(frames.PC().ShownLines(), frames.Width(), frames.Height(), ArgbColours(page),
                       pixels.data(), width * 4);
  };
  draw();
  double changed = 0;
  for (auto _ : state) {
    frames.NextFrame();
    const auto start = Clock::now();
    const PageArea area = draw();
    benchmark::ClobberMemory();
    state.SetIterationTime(Seconds(Clock::now() - start));
    changed += static_cast<double>(area.width) * area.height;
  }
  state.counters["pixels_changed"] = benchmark::Counter(
      changed / (static_cast<double>(width) * height), benchmark::Counter::kAvgIterations);
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(BM_SmoothLines)
    ->ArgNames({"width", "height"})
    ->Args({1280, 960})
    ->Args({1920, 1440})
    ->UseManualTime();

#if VELTOR_BENCH_SDL
// SDL2's software renderer drawing into a surface of the window's size, with the window's
// streaming texture of the page.
// A surface's 32-bit pixels, row by row.
std::vector<std::uint32_t> SurfacePixels(const SDL_Surface& surface) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch);
    pixels.insert(pixels.end(), row, row + surface.w);
  }
  return pixels;
}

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
    const PageArea area = MonitorArea(MonitorModeOf(AdapterKind::Vga, 16), width, height);
    area_ = SDL_Rect{area.x, area.y, area.width, area.height};
  }
  ~SoftwareWindow() {
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  bool Ready() const { return picture_ != nullptr; }

  // The window's shown page: the texture filled, all of it or (with `copy`) the part that
  // changed, then the screen cleared, the picture copied onto it and presented.
  bool Show(const Adapter& adapter, ShownPageCopy* copy) {
    if (copy != nullptr) {
      const ShownScreen screen = composer_.Take(adapter, ScreenRequest{}, copy);
      if (!UploadScreenArea(picture_, screen.picture, screen.changed)) return false;
    } else {
      void* rows = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(picture_, nullptr, &rows, &pitch) != 0) return false;
      const GraphicsMode* mode = adapter.ShownMode();
      IndexedToArgb(IndexedPicture{adapter.ShownPixels(), mode->width, mode->height,
                                   adapter.Palette().data(), mode->colours},
                    rows, pitch);
      SDL_UnlockTexture(picture_);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, picture_, nullptr, &area_);
    SDL_RenderPresent(renderer_);
    return true;
  }

  // The window's pixels.
  std::vector<std::uint32_t> Pixels() const { return SurfacePixels(*surface_); }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;
  ScreenComposer composer_;
  SDL_Rect area_{};
};

void BM_WindowUploadSdl(benchmark::State& state) {
  const auto width = static_cast<int>(state.range(0));
  const auto height = static_cast<int>(state.range(1));
  MovieFrames frames;
  SoftwareWindow whole(width, height, frames.Width(), frames.Height());
  SoftwareWindow changed(width, height, frames.Width(), frames.Height());
  if (!whole.Ready() || !changed.Ready()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  ShownPageCopy copy;
  bool shown = changed.Show(frames.PC(), &copy);
  frames.Measure(
      state, [&] { shown = whole.Show(frames.PC(), nullptr) && shown; },
      [&] { shown = changed.Show(frames.PC(), &copy) && shown; });
  const std::vector<std::uint32_t> pixels = whole.Pixels();
  if (!shown) {
    state.SkipWithError(SDL_GetError());
  } else if (std::all_of(pixels.begin(), pixels.end(),
                         [](std::uint32_t p) { return (p & 0xFFFFFF) == 0; })) {
    state.SkipWithError("SDL showed nothing");
  } else if (pixels != changed.Pixels()) {
    state.SkipWithError("the part that changed makes another window");
  }
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " window");
}
BENCHMARK(BM_WindowUploadSdl)
    ->ArgNames({"width", "height"})
    ->Args({640, 480})
    ->Args({1280, 960})
    ->Args({1920, 1440})
    ->UseManualTime();

// The smooth look on SDL2's software renderer: the page's lines drawn straight on the window
// surface, as the window does there; beside the PC's look of the same page drawn through the
// renderer (the part of the page that changed sent to its texture, scaled onto the cleared
// surface) and as the window draws it there (only the changed part scaled onto the surface),
// which must make the same window. None sends the surface to the display here. The benchmark's
// time is the smooth look's.
class SmoothWindow {
 public:
  SmoothWindow(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    const PageArea area = MonitorArea(MonitorModeOf(AdapterKind::Vga, 16), width, height);
    area_ = SDL_Rect{area.x, area.y, area.width, area.height};
    smooth_.Resize(area.width, area.height);
  }
  ~SmoothWindow() {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  bool Ready() const { return surface_ != nullptr; }

  void Show(const Adapter& adapter) {
    const GraphicsMode* mode = adapter.ShownMode();
    const IndexedPicture page{adapter.ShownPixels(), mode->width, mode->height,
                              adapter.Palette().data(), mode->colours};
    auto* pixels = static_cast<std::uint32_t*>(surface_->pixels) +
                   static_cast<std::ptrdiff_t>(area_.y) * (surface_->pitch / 4) + area_.x;
    smooth_.Draw(adapter.ShownLines(), mode->width, mode->height, ArgbColours(page), pixels,
                 surface_->pitch);
  }

  // How many of the screen area's pixels are neither black nor a colour of the palette.
  int BlendedPixels(const Adapter& adapter) const {
    int blended = 0;
    for (int y = area_.y; y < area_.y + area_.h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
      for (int x = area_.x; x < area_.x + area_.w; ++x) {
        const std::uint32_t p = row[x] & 0xFFFFFF;
        const bool inPalette = std::any_of(
            adapter.Palette().begin(), adapter.Palette().end(),
            [&](Rgb c) { return p == (std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b); });
        blended += inPalette ? 0 : 1;
      }
    }
    return blended;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Rect area_{};
  SmoothPicture smooth_;
};

// The PC's look as the window draws it on SDL's software renderer: the part of the page that
// changed converted into the picture's pixels and only that part scaled sharply onto the window
// surface.
class SurfaceWindow {
 public:
  SurfaceWindow(int width, int height, int pictureWidth, int pictureHeight)
      : pictureWidth_(pictureWidth),
        picture_(static_cast<std::size_t>(pictureWidth) * static_cast<std::size_t>(pictureHeight),
                 0xFF000000u) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ != nullptr) SDL_FillRect(surface_, nullptr, 0xFF000000u);
    const PageArea area = MonitorArea(MonitorModeOf(AdapterKind::Vga, 16), width, height);
    area_ = SDL_Rect{area.x, area.y, area.width, area.height};
    scaled_.Resize(pictureWidth, pictureHeight, area.width, area.height);
  }
  ~SurfaceWindow() {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  bool Ready() const { return surface_ != nullptr; }

  void Show(const Adapter& adapter) {
    const GraphicsMode* mode = adapter.ShownMode();
    const PageArea changed = adapter.TakeShownPage(copy_);
    if (changed.Empty()) return;
    IndexedAreaToArgb(
        IndexedPicture{adapter.ShownPixels(), mode->width, mode->height, adapter.Palette().data(),
                       mode->colours},
        changed,
        picture_.data() + static_cast<std::ptrdiff_t>(changed.y) * pictureWidth_ + changed.x,
        pictureWidth_ * 4);
    const PageArea target = scaled_.Target(changed);
    if (target.Empty()) return;
    auto* origin = static_cast<std::uint32_t*>(surface_->pixels) +
                   static_cast<std::ptrdiff_t>(area_.y + target.y) * (surface_->pitch / 4) +
                   area_.x + target.x;
    scaled_.Draw(picture_.data(), pictureWidth_ * 4, changed, origin, surface_->pitch);
  }

  // The window's pixels as the whole picture scaled anew makes them, the bars black.
  std::vector<std::uint32_t> Redrawn() {
    std::vector<std::uint32_t> pixels(
        static_cast<std::size_t>(surface_->w) * static_cast<std::size_t>(surface_->h), 0xFF000000u);
    const int pictureHeight = static_cast<int>(picture_.size()) / pictureWidth_;
    scaled_.Draw(picture_.data(), pictureWidth_ * 4, PageArea{0, 0, pictureWidth_, pictureHeight},
                 pixels.data() + static_cast<std::ptrdiff_t>(area_.y) * surface_->w + area_.x,
                 surface_->w * 4);
    return pixels;
  }

  // The window's pixels.
  std::vector<std::uint32_t> Pixels() const { return SurfacePixels(*surface_); }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Rect area_{};
  int pictureWidth_;
  std::vector<std::uint32_t> picture_;
  SharpScaling scaled_;
  ShownPageCopy copy_;
};

void BM_WindowSmoothSdl(benchmark::State& state) {
  const auto width = static_cast<int>(state.range(0));
  const auto height = static_cast<int>(state.range(1));
  MovieFrames frames;
  SoftwareWindow pixels(width, height, frames.Width(), frames.Height());
  SurfaceWindow onSurface(width, height, frames.Width(), frames.Height());
  SmoothWindow smooth(width, height);
  if (!pixels.Ready() || !onSurface.Ready() || !smooth.Ready()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  ShownPageCopy copy;
  bool shown = pixels.Show(frames.PC(), &copy);
  onSurface.Show(frames.PC());
  smooth.Show(frames.PC());
  std::vector<double> pcTimes, surfaceTimes, smoothTimes;
  for (auto _ : state) {
    frames.NextFrame();
    auto start = Clock::now();
    shown = pixels.Show(frames.PC(), &copy) && shown;
    pcTimes.push_back(Seconds(Clock::now() - start));
    start = Clock::now();
    onSurface.Show(frames.PC());
    surfaceTimes.push_back(Seconds(Clock::now() - start));
    start = Clock::now();
    smooth.Show(frames.PC());
    smoothTimes.push_back(Seconds(Clock::now() - start));
    state.SetIterationTime(smoothTimes.back());
  }
  if (!shown) {
    state.SkipWithError(SDL_GetError());
  } else if (smooth.BlendedPixels(frames.PC()) < 1000) {
    state.SkipWithError("the smooth look drew no anti-aliased line");
  } else if (onSurface.Pixels() != onSurface.Redrawn()) {
    state.SkipWithError("the PC's look on the surface drawn in parts is not the picture scaled");
  }
  const double pc = Median(pcTimes), surface = Median(surfaceTimes), lines = Median(smoothTimes);
  state.counters["pc_look_us"] = pc * 1e6;
  state.counters["pc_on_surface_us"] = surface * 1e6;
  state.counters["smooth_look_us"] = lines * 1e6;
  state.counters["smooth_over_pc"] = lines / pc;
  state.counters["smooth_over_pc_on_surface"] = lines / surface;
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " window");
}
BENCHMARK(BM_WindowSmoothSdl)
    ->ArgNames({"width", "height"})
    ->Args({1280, 960})
    ->Args({1920, 1440})
    ->UseManualTime();
#endif

}  // namespace
