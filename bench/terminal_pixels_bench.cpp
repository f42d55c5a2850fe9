// The terminal's pixel pictures of the movie with the perspective and binocular views: the bytes
// and the time of each picture in sixel and in kitty's protocol, sent as the front end sends them
// (the part that changed), beside libsixel, a plain 16-colour sixel encoder, on the same parts;
// and the whole picture in both sixel encoders.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontends/terminal/pixel_frames.h"
#include "frontends/terminal/pixel_picture.h"
#include "frontends/terminal/sixel_picture.h"
#include "support/program_harness.h"

#if VELTOR_BENCH_LIBSIXEL
#include <sixel.h>
#endif

namespace {

// A terminal of 120 x 45 cells of 8 x 16 pixels: 960 x 704, a 939 x 704 picture.
constexpr int kColumns = 120;
constexpr int kRows = 45;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// The movie's first pictures: enough for the measure, few enough to keep in memory.
constexpr int kPictures = 400;

struct MoviePicture {
  std::vector<std::uint8_t> pixels;
  PageArea changed;  // since the picture before
};

struct Movie {
  int width = 0;
  int height = 0;
  MonitorMode monitor{};
  std::array<Rgb, 16> palette{};
  std::vector<MoviePicture> pictures;
};

const Movie& TheMovie() {
  static const Movie movie = [] {
    Movie made;
    ShownPageCopy copy;
    RunScript("{Enter}pbm", AdapterKind::Vga, 0, false, [&made, &copy](const Adapter& adapter) {
      if (static_cast<int>(made.pictures.size()) >= kPictures) return;
      const GraphicsMode* mode = adapter.ShownMode();
      made.width = mode->width;
      made.height = mode->height;
      made.monitor = adapter.Monitor();
      made.palette = adapter.Palette();
      const std::uint8_t* pixels = adapter.ShownPixels();
      made.pictures.push_back(
          {std::vector<std::uint8_t>(pixels, pixels + mode->width * mode->height),
           adapter.TakeShownPage(copy)});
    });
    return made;
  }();
  return movie;
}

// The movie's pictures as the front end sends them, one a benchmark iteration.
void MoviePictures(benchmark::State& state, TerminalGraphics graphics) {
  const Movie& movie = TheMovie();
  PixelFrameComposer composer(graphics, false);
  const TerminalPixels terminal = composer.Usable(kColumns, kRows, kCellWidth, kCellHeight, 0, 0);
  composer.Resize(movie.monitor, movie.width, movie.height, terminal);
  std::size_t at = 0;
  double bytes = 0;
  for (auto _ : state) {
    // The first picture is whole, every one after it the part that changed.
    if (at == movie.pictures.size()) {
      at = 0;
      composer.Forget();
    }
    const MoviePicture& picture = movie.pictures[at++];
    const std::string_view frame =
        composer.Compose(picture.pixels.data(), picture.changed, movie.palette);
    bytes += static_cast<double>(frame.size());
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes_per_picture"] =
      benchmark::Counter(bytes / static_cast<double>(state.iterations()));
}

void BM_SixelMoviePicture(benchmark::State& state) {
  MoviePictures(state, TerminalGraphics::Sixel);
}
BENCHMARK(BM_SixelMoviePicture);

void BM_KittyMoviePicture(benchmark::State& state) {
  MoviePictures(state, TerminalGraphics::Kitty);
}
BENCHMARK(BM_KittyMoviePicture);

// The scaled pictures and the part of each that changed, as the front end has them.
struct ScaledMovie {
  int width = 0;
  int height = 0;
  std::vector<std::vector<std::uint8_t>> pictures;
  std::vector<PageArea> changed;
};

const ScaledMovie& TheScaledMovie() {
  static const ScaledMovie scaled = [] {
    const Movie& movie = TheMovie();
    PixelFrameComposer composer(TerminalGraphics::Sixel, false);
    const PixelFit fit = FitPixels(movie.monitor, movie.width, movie.height,
                                   composer.Usable(kColumns, kRows, kCellWidth, kCellHeight, 0, 0));
    ScaledPage page;
    page.Resize(movie.width, movie.height, fit.width, fit.height);
    ScaledMovie made{fit.width, fit.height, {}, {}};
    bool first = true;
    for (const MoviePicture& picture : movie.pictures) {
      const PageArea area =
          page.Update(picture.pixels.data(),
                      first ? PageArea{0, 0, movie.width, movie.height} : picture.changed);
      first = false;
      made.pictures.emplace_back(page.Pixels(), page.Pixels() + fit.width * fit.height);
      made.changed.push_back(area);
    }
    return made;
  }();
  return scaled;
}

// Our encoder on exactly the parts that changed, for the same measure as libsixel's below.
void BM_SixelChangedParts(benchmark::State& state) {
  const ScaledMovie& movie = TheScaledMovie();
  const std::array<Rgb, 16> palette = TheMovie().palette;
  SixelEncoder encoder;
  encoder.Reserve(movie.width, movie.height);
  std::size_t at = 0;
  double bytes = 0;
  for (auto _ : state) {
    if (at == movie.pictures.size()) at = 0;
    const PageArea area = movie.changed[at];
    const std::uint8_t* from = movie.pictures[at].data() + area.y * movie.width + area.x;
    ++at;
    if (area.Empty()) continue;
    const std::string_view sixel =
        encoder.Encode(from, movie.width, area.width, area.height, palette);
    bytes += static_cast<double>(sixel.size());
    benchmark::DoNotOptimize(sixel.data());
  }
  state.counters["bytes_per_picture"] =
      benchmark::Counter(bytes / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SixelChangedParts);

#if VELTOR_BENCH_LIBSIXEL
int CountBytes(char*, int size, void* total) {
  *static_cast<double*>(total) += size;
  return 0;
}

// libsixel with the 16 colours as its palette and the indexed pixels as they are (PAL8): it
// takes a picture of its own, so the part is copied out first.
void BM_LibsixelChangedParts(benchmark::State& state) {
  const ScaledMovie& movie = TheScaledMovie();
  const std::array<Rgb, 16> palette = TheMovie().palette;
  double bytes = 0;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, CountBytes, &bytes, nullptr)) ||
      SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
    state.SkipWithError("libsixel cannot start");
    return;
  }
  unsigned char colours[16 * 3];
  for (int i = 0; i < 16; ++i) {
    colours[3 * i] = palette[static_cast<std::size_t>(i)].r;
    colours[3 * i + 1] = palette[static_cast<std::size_t>(i)].g;
    colours[3 * i + 2] = palette[static_cast<std::size_t>(i)].b;
  }
  sixel_dither_set_palette(dither, colours);
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  std::vector<unsigned char> part(static_cast<std::size_t>(movie.width * movie.height));
  std::size_t at = 0;
  for (auto _ : state) {
    if (at == movie.pictures.size()) at = 0;
    const PageArea area = movie.changed[at];
    const std::uint8_t* from = movie.pictures[at].data() + area.y * movie.width + area.x;
    ++at;
    if (area.Empty()) continue;
    for (int y = 0; y < area.height; ++y) {
      std::copy_n(from + y * movie.width, area.width, part.data() + y * area.width);
    }
    sixel_encode(part.data(), area.width, area.height, 8, dither, output);
  }
  state.counters["bytes_per_picture"] =
      benchmark::Counter(bytes / static_cast<double>(state.iterations()));
  sixel_dither_unref(dither);
  sixel_output_unref(output);
}
BENCHMARK(BM_LibsixelChangedParts);
#endif

}  // namespace
