// GIF recording: the recorder's frames and delays read back with giflib, the GIFs the binary
// records compared with its PNGs, and recordings cut short by signals or by a failing disk.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <random>
#include <thread>

#include "files/gif_recorder.h"
#include "frontends/headless_front_end.h"
#include "frontends/recording_front_end.h"
#include "support/child_process.h"
#include "support/gif_file.h"
#include "support/png_file.h"
#include "support/program_harness.h"
#include "support/test_files.h"

namespace {

// A small picture in four colours, with its palette.
struct TinyPicture {
  static constexpr int kWidth = 8, kHeight = 4;
  std::array<std::uint8_t, kWidth * kHeight> pixels{};
  std::array<Rgb, 16> palette{{{0, 0, 0}, {0, 0xAA, 0xAA}, {0xAA, 0, 0xAA}, {0xAA, 0xAA, 0xAA}}};

  IndexedPicture Indexed() const { return {pixels.data(), kWidth, kHeight, palette.data(), 4}; }
  RgbPicture Colours() const {
    RgbPicture colours{kWidth, kHeight, {}};
    for (std::uint8_t p : pixels) colours.pixels.push_back(palette[p]);
    return colours;
  }
};

// Starts the binary with its standard error in a file. `fileSizeLimit`, when not 0, limits the
// size of every file it writes.
bool StartVeltor(ChildProcess& veltor, const std::vector<std::string>& arguments,
                 const std::string& errPath, long fileSizeLimit = 0) {
  std::vector<std::string> argv = {VELTOR_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ChildOptions options;
  options.error = errPath;
  options.fileSizeLimit = fileSizeLimit;
  return veltor.Start(argv, options);
}

// A headless front end that keeps the digest of every picture shown: the visual page's pixels
// in the palette's colours.
class PageDigests : public HeadlessFrontEnd {
 public:
  explicit PageDigests(std::vector<Key> script) : HeadlessFrontEnd(std::move(script), nullptr) {}
  void PageShown(const Adapter& adapter, Keyboard& keyboard) override {
    const GraphicsMode& mode = *adapter.Mode();
    const std::uint8_t* page = adapter.PagePixels(adapter.VisualPage());
    RgbPicture colours{mode.width, mode.height, {}};
    for (int i = 0; i < mode.width * mode.height; ++i) {
      colours.pixels.push_back(adapter.Palette()[page[i]]);
    }
    digests.push_back(ScreenDigest(colours));
    HeadlessFrontEnd::PageShown(adapter, keyboard);
  }
  std::vector<std::uint64_t> digests;
};

// The temporary file of a recording under way in the folder, once it holds some bytes.
std::string WaitForRecording(const ScratchFolder& folder, const std::string& name) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const std::string& file : folder.Files()) {
      if (file.rfind(name + ".tmp.", 0) == 0 && std::filesystem::file_size(folder.Path(file)) > 0) {
        return file;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {};
}

}  // namespace

TEST(GifRecorder, EachFrameHoldsTheRectangleThatChanged) {
  ScratchFolder folder;
  GifRecorder recorder(folder.Path("a.gif"), GifPace::OfFixedDelay(3));
  std::string error;
  ASSERT_TRUE(recorder.Open(error)) << error;
  TinyPicture picture;
  picture.pixels[9] = 1;
  const RgbPicture first = picture.Colours();
  recorder.AddFrame(picture.Indexed(), 70.0);
  recorder.AddFrame(picture.Indexed(), 70.0);
  picture.pixels[1 * 8 + 2] = 2;
  picture.pixels[3 * 8 + 5] = 3;
  recorder.AddFrame(picture.Indexed(), 70.0);
  picture.pixels[1 * 8 + 3] = 3;
  recorder.AddFrame(picture.Indexed(), 70.0);
  // Another palette: the pixels of colour 1 show another colour, though no number changed.
  picture.palette[1] = {0, 0xAA, 0};
  recorder.AddFrame(picture.Indexed(), 70.0);
  // The same colours under other numbers: nothing changes.
  std::swap(picture.palette[2], picture.palette[3]);
  for (std::uint8_t& p : picture.pixels) p = p == 2 ? 3 : p == 3 ? 2 : p;
  recorder.AddFrame(picture.Indexed(), 70.0);
  EXPECT_EQ(recorder.FrameCount(), 6);
  ASSERT_TRUE(recorder.Finish(picture.Indexed(), 70.0, error)) << error;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"a.gif"});

  const GifMovie movie = ReadGif(folder.Path("a.gif"));
  ASSERT_TRUE(movie.ok) << movie.error;
  EXPECT_EQ(movie.width, 8);
  EXPECT_EQ(movie.height, 4);
  EXPECT_EQ(
      movie.areas,
      (std::vector<GifFrameArea>{
          {0, 0, 8, 4}, {0, 0, 1, 1}, {2, 1, 4, 3}, {3, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}}));
  EXPECT_EQ(movie.delays, std::vector<int>(6, 3));
  EXPECT_EQ(movie.first, first);
  EXPECT_EQ(movie.last, picture.Colours());
}

// At 70 Hz the pictures begin at 0, 1.4, 2.9, 4.3, 5.7, 7.1 and 8.6 cs: of the first two and
// of the fourth and fifth, the later is the frame; the last one shown ends the recording also
// where it began within the 2 cs of the one before.
TEST(GifRecorder, PicturesWithinTwoCentisecondsAreOneFrameTheLaterShown) {
  const struct {
    int pictures;
    std::vector<int> framePictures;
  } cases[] = {{7, {1, 2, 4, 5, 6}}, {4, {1, 2, 3}}, {1, {0}}};
  for (const auto& c : cases) {
    ScratchFolder folder;
    GifRecorder recorder(folder.Path("a.gif"), GifPace::OfMonitor());
    std::string error;
    ASSERT_TRUE(recorder.Open(error)) << error;
    TinyPicture picture;
    std::vector<std::uint64_t> shown;
    for (int i = 0; i < c.pictures; ++i) {
      picture.pixels[static_cast<std::size_t>(i)] = 1;
      shown.push_back(ScreenDigest(picture.Colours()));
      recorder.AddFrame(picture.Indexed(), 70.0);
    }
    ASSERT_TRUE(recorder.Finish(picture.Indexed(), 70.0, error)) << error;
    EXPECT_EQ(recorder.PictureCount(), c.pictures);
    EXPECT_EQ(recorder.FrameCount(), static_cast<long>(c.framePictures.size()));
    const GifMovie movie = ReadGif(folder.Path("a.gif"), true);
    ASSERT_TRUE(movie.ok) << movie.error;
    std::vector<std::uint64_t> expected;
    for (int i : c.framePictures) expected.push_back(shown[static_cast<std::size_t>(i)]);
    EXPECT_EQ(movie.digests, expected) << c.pictures << " pictures";
    EXPECT_EQ(movie.delays, std::vector<int>(c.framePictures.size(), 2)) << c.pictures;
  }
}

// Random pictures and palettes, edited a little or much from frame to frame: every frame must
// decode to its picture, whatever the encoder chose for the pixels that stayed.
TEST(GifRecorder, EveryFrameDecodesToItsPicture) {
  constexpr int kWidth = 320, kHeight = 200;
  std::mt19937 random(15);
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto randomColour = [&] {
    return Rgb{static_cast<std::uint8_t>(below(4) * 0x55),
               static_cast<std::uint8_t>(below(4) * 0x55),
               static_cast<std::uint8_t>(below(4) * 0x55)};
  };
  std::vector<std::uint8_t> pixels(kWidth * kHeight);
  std::array<Rgb, 16> palette{};
  for (Rgb& c : palette) c = randomColour();
  // Noise in every colour: the dictionary fills and is cleared many times.
  for (std::uint8_t& p : pixels) p = static_cast<std::uint8_t>(below(16));

  ScratchFolder folder;
  GifRecorder recorder(folder.Path("a.gif"), GifPace::OfFixedDelay(2));
  std::string error;
  ASSERT_TRUE(recorder.Open(error)) << error;
  RgbPicture screen{kWidth, kHeight, std::vector<Rgb>(kWidth * kHeight)};
  std::vector<std::uint64_t> expected;
  for (int frame = 0; frame < 160; ++frame) {
    int width = kWidth, height = kHeight, colours = 16;
    switch (frame % 10) {
      case 1:  // a new colour or two, or one shown twice
        palette[static_cast<std::size_t>(below(16))] = randomColour();
        palette[static_cast<std::size_t>(below(16))] = palette[static_cast<std::size_t>(below(16))];
        break;
      case 3:  // a smaller picture, in four colours
        width = 120 + below(100);
        height = 60 + below(100);
        colours = 4;
        for (std::uint8_t& p : pixels) p &= 3;
        break;
      case 5: break;  // the same picture again
      case 7:         // noise in a band
        for (int y = below(kHeight - 20), end = y + 20; y < end; ++y) {
          for (int x = 0; x < kWidth; ++x)
            pixels[y * kWidth + x] = static_cast<std::uint8_t>(below(16));
        }
        break;
      default: {  // boxes and single pixels, some in a colour they already have
        for (int n = below(6); n > 0; --n) {
          const int left = below(kWidth), top = below(kHeight);
          const int right = std::min(kWidth, left + below(80)),
                    bottom = std::min(kHeight, top + below(60));
          const auto colour = static_cast<std::uint8_t>(below(16));
          for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) pixels[y * kWidth + x] = colour;
          }
        }
        for (int n = below(300); n > 0; --n)
          pixels[below(kWidth * kHeight)] = static_cast<std::uint8_t>(below(16));
      }
    }
    // The picture is the top left of the pixels, row by row.
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) picture[y * width + x] = pixels[y * kWidth + x] % colours;
    }
    recorder.AddFrame({picture.data(), width, height, palette.data(), colours}, 70.0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        screen.pixels[y * kWidth + x] = palette[picture[y * width + x]];
    }
    expected.push_back(ScreenDigest(screen));
  }
  ASSERT_TRUE(recorder.Finish({pixels.data(), kWidth, kHeight, palette.data(), 16}, 70.0, error))
      << error;
  const GifMovie movie = ReadGif(folder.Path("a.gif"), true);
  ASSERT_TRUE(movie.ok) << movie.error;
  EXPECT_EQ(movie.width, kWidth);
  EXPECT_EQ(movie.height, kHeight);
  ASSERT_EQ(movie.digests.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(movie.digests[i], expected[i]) << "frame " << i;
  }
}

// Noise of every length from one pixel on: the codes and their sub-blocks end right whatever
// the length.
TEST(GifRecorder, AFrameOfAnyLength) {
  std::mt19937 random(4);
  const std::array<Rgb, 4> palette{{{0, 0, 0}, {0, 0, 0xAA}, {0xAA, 0, 0}, {0xFF, 0xFF, 0xFF}}};
  ScratchFolder folder;
  for (int width = 1; width <= 640; ++width) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * 2));
    for (std::uint8_t& p : pixels) p = static_cast<std::uint8_t>(random() % 4);
    GifRecorder recorder(folder.Path("a.gif"), GifPace::OfFixedDelay(1));
    std::string error;
    ASSERT_TRUE(recorder.Open(error)) << error;
    const IndexedPicture picture{pixels.data(), width, 2, palette.data(), 4};
    recorder.AddFrame(picture, 70.0);
    ASSERT_TRUE(recorder.Finish(picture, 70.0, error)) << error;
    const GifMovie movie = ReadGif(folder.Path("a.gif"));
    ASSERT_TRUE(movie.ok) << width << ": " << movie.error;
    RgbPicture colours{width, 2, {}};
    for (std::uint8_t p : pixels) colours.pixels.push_back(palette[p]);
    ASSERT_TRUE(movie.last == colours) << width;
  }
}

// Into a stream of the caller's (the web page's memory stream), the same bytes as into the file,
// the stream left open after the end.
TEST(GifRecorder, IntoAStreamTheSameBytesAsIntoTheFile) {
  std::mt19937 random(9);
  const std::array<Rgb, 4> palette{{{0, 0, 0}, {0, 0, 0xAA}, {0xAA, 0, 0}, {0xFF, 0xFF, 0xFF}}};
  std::vector<std::vector<std::uint8_t>> frames(5, std::vector<std::uint8_t>(320 * 200));
  for (std::vector<std::uint8_t>& frame : frames) {
    for (std::size_t i = 0; i < frame.size(); i += 1 + random() % 500) frame[i] = random() % 4;
  }
  ScratchFolder folder;
  GifRecorder toFile(folder.Path("a.gif"), GifPace::OfMonitor());
  char* bytes = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&bytes, &size);
  ASSERT_NE(stream, nullptr);
  GifRecorder toStream(std::string(), GifPace::OfMonitor());
  toStream.OpenStream(stream);
  std::string error;
  ASSERT_TRUE(toFile.Open(error)) << error;
  for (const std::vector<std::uint8_t>& frame : frames) {
    const IndexedPicture picture{frame.data(), 320, 200, palette.data(), 4};
    toFile.AddFrame(picture, 70.0);
    toStream.AddFrame(picture, 70.0);
  }
  const IndexedPicture last{frames.back().data(), 320, 200, palette.data(), 4};
  ASSERT_TRUE(toFile.Finish(last, 70.0, error)) << error;
  ASSERT_TRUE(toStream.Finish(last, 70.0, error)) << error;
  // Still open: the bytes are flushed, and the caller closes it.
  ASSERT_EQ(std::fputc(0x3B, stream), 0x3B);
  std::fclose(stream);
  std::ifstream file(folder.Path("a.gif"), std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
  EXPECT_GT(written.size(), 100u);
  EXPECT_EQ(std::string(bytes, size), written + '\x3B');
  std::free(bytes);
}

// Many palettes of colours never seen before: the recording starts to know its colours anew,
// and what it shows stays right.
TEST(GifRecorder, ManyPalettesOfNewColours) {
  ScratchFolder folder;
  GifRecorder recorder(folder.Path("a.gif"), GifPace::OfFixedDelay(2));
  std::string error;
  ASSERT_TRUE(recorder.Open(error)) << error;
  TinyPicture picture;
  std::vector<std::uint64_t> expected;
  for (int frame = 0; frame < 40; ++frame) {
    for (int i = 0; i < 4; ++i) {
      picture.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(frame),
                                                      static_cast<std::uint8_t>(i), 7};
    }
    // Now and then one colour of the first palette comes back.
    if (frame % 3 == 0) picture.palette[2] = {0, 2, 7};
    picture.pixels[static_cast<std::size_t>(frame % 32)] = static_cast<std::uint8_t>(frame % 4);
    recorder.AddFrame(picture.Indexed(), 70.0);
    expected.push_back(ScreenDigest(picture.Colours()));
  }
  ASSERT_TRUE(recorder.Finish(picture.Indexed(), 70.0, error)) << error;
  const GifMovie movie = ReadGif(folder.Path("a.gif"), true);
  ASSERT_TRUE(movie.ok) << movie.error;
  EXPECT_EQ(movie.digests, expected);
}

TEST(GifRecorder, AFileThatCannotBeWrittenLeavesNothing) {
  ScratchFolder folder;
  TinyPicture picture;
  std::string error;

  GifRecorder missingFolder(folder.Path("gone/a.gif"), GifPace::OfFixedDelay(1));
  EXPECT_FALSE(missingFolder.Open(error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;

  // The target turns into a folder with a file in it while the recording runs: the rename at
  // the end fails, as it would for anyone.
  GifRecorder recorder(folder.Path("a.gif"), GifPace::OfFixedDelay(1));
  ASSERT_TRUE(recorder.Open(error)) << error;
  recorder.AddFrame(picture.Indexed(), 70.0);
  std::filesystem::create_directory(folder.Path("a.gif"));
  std::ofstream(folder.Path("a.gif/inside")) << "x";
  error.clear();
  EXPECT_FALSE(recorder.Finish(picture.Indexed(), 70.0, error));
  EXPECT_NE(error.find("cannot write " + folder.Path("a.gif")), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"a.gif"});
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path("a.gif")));
}

TEST(GifRecorder, FrameDelaysFollowTheMonitorsPace) {
  struct Case {
    std::optional<int> delay;
    std::optional<double> refreshHz;
    bool everyPicture;
    double monitorHz;
    long pictures;
    long frames;
    long totalCentiseconds;
    int shortest, longest;
  };
  const Case cases[] = {
      // Every picture a frame: 70 Hz gives the movie in 28 seconds, in frames of 1 and 2 cs.
      {std::nullopt, std::nullopt, true, 70.0, 1970, 1970, 2814, 1, 2},
      {std::nullopt, 0.0, true, 70.0, 1970, 1970, 2814, 1, 2},  // a display that never waits
      {std::nullopt, std::nullopt, true, 60.0, 1970, 1970, 3283, 1, 2},
      {std::nullopt, std::nullopt, true, 50.0, 1970, 1970, 3940, 2, 2},
      {std::nullopt, 60.0, true, 70.0, 600, 600, 1000, 1, 2},  // a display's pace of its own wins
      {std::nullopt, 25.0, true, 70.0, 10, 10, 40, 4, 4},
      {std::nullopt, 500.0, true, 70.0, 10, 10, 10, 1, 1},  // never shorter than a centisecond
      {7, 60.0, true, 70.0, 10, 10, 70, 7, 7},
      // By default the pictures within 2 cs are one frame: at 70 Hz the 1970 pictures end at
      // 2814.3 cs, the last beginning in the 2 cs from 2812; at 60 Hz at 3283.3, the last
      // beginning in those from 3280.
      {std::nullopt, std::nullopt, false, 70.0, 1970, 1407, 2814, 2, 2},
      {std::nullopt, 0.0, false, 70.0, 1970, 1407, 2814, 2, 2},
      {std::nullopt, std::nullopt, false, 60.0, 1970, 1641, 3282, 2, 2},
      {std::nullopt, std::nullopt, false, 50.0, 1970, 1970, 3940, 2, 2},
      {std::nullopt, 60.0, false, 70.0, 600, 500, 1000, 2, 2},
      {std::nullopt, 25.0, false, 70.0, 10, 10, 40, 4, 4},
      {std::nullopt, 500.0, false, 70.0, 10, 1, 2, 2, 2},
      // One picture of 1.4 cs ends the recording: a frame of 2 cs.
      {std::nullopt, std::nullopt, false, 70.0, 1, 1, 2, 2, 2},
      // 2.5 cs a picture: each frame from the 2 cs its picture begins in, so 2, 2, 2, 4 and 2 cs.
      {std::nullopt, 40.0, false, 70.0, 5, 5, 12, 2, 4},
      {7, 60.0, false, 70.0, 10, 10, 70, 7, 7},  // a delay given is every frame's
  };
  for (const Case& c : cases) {
    GifPace pace = RecordingPace(c.delay, c.refreshHz, c.everyPicture);
    long frames = 0, total = 0;
    int shortest = 65535, longest = 0;
    const auto frame = [&](int delay) {
      ++frames;
      total += delay;
      shortest = std::min(shortest, delay);
      longest = std::max(longest, delay);
    };
    for (long picture = 1; picture <= c.pictures; ++picture) {
      const int delay = pace.NextDelay(c.monitorHz);
      if (delay > 0) frame(delay);
    }
    if (pace.FinalDelay() > 0) frame(pace.FinalDelay());
    const std::string name = std::to_string(c.pictures) + " at " + std::to_string(c.monitorHz) +
                             (c.everyPicture ? ", every picture" : "");
    EXPECT_EQ(frames, c.frames) << name;
    EXPECT_EQ(total, c.totalCentiseconds) << name;
    EXPECT_EQ(shortest, c.shortest) << name;
    EXPECT_EQ(longest, c.longest) << name;
  }
}

TEST(GifRecorder, AChangeOfRateKeepsTheTimeSoFar) {
  // 7 frames at 70 Hz end at 10 cs; 6 at 60 Hz after them end at 20 cs.
  GifPace pace = GifPace::OfMonitor();
  long total = 0;
  for (int frame = 0; frame < 7; ++frame) total += pace.NextDelay(70.0);
  EXPECT_EQ(total, 10);
  for (int frame = 0; frame < 6; ++frame) total += pace.NextDelay(60.0);
  EXPECT_EQ(total, 20);
}

TEST(Recording, TheGifKeepsTheTimeOfEachCardsMonitor) {
  // 140 pictures (the first key and 139 more turns) at the monitor's refresh of each card's mode,
  // every picture a frame of its own; and the movie's 1970 pictures, in frames of 2 cs or more.
  struct Case {
    std::vector<std::string> options;
    long centiseconds;  // 140 refreshes
    double hz;
  };
  const Case cases[] = {
      {{"--adapter=vga"}, 200, 70},                        // 640x350 at 70 Hz
      {{"--adapter=vga", "--video-memory=512"}, 233, 60},  // 640x480 at 60 Hz
      {{"--adapter=ega"}, 233, 60},                        // 640x350 at 60 Hz
      {{"--adapter=mcga"}, 200, 70},                       // 320x200 at 70 Hz
      {{"--adapter=cga"}, 233, 60},                        // 320x200 at 60 Hz
      {{"--adapter=olivetti"}, 233, 60},                   // 320x200 at 60 Hz
      {{"--adapter=hercules"}, 280, 50},                   // 640x200 at 50 Hz
      {{"--adapter=mono"}, 280, 50},                       // 640x200 at 50 Hz
      {{"--adapter=ega", "--refresh=70"}, 200, 70},        // a display's pace of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.back());
    ScratchFolder folder;
    std::vector<std::string> every = {"--keys=" + std::string(140, '1'),
                                      "--gif=" + folder.Path("every.gif"), "--gif-every-picture"};
    std::vector<std::string> movie = {"--keys=M", "--gif=" + folder.Path("movie.gif")};
    every.insert(every.end(), c.options.begin(), c.options.end());
    movie.insert(movie.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(RunVeltor(every).exitStatus, 0);
    ASSERT_EQ(RunVeltor(movie).exitStatus, 0);
    const GifMovie pictures = ReadGif(folder.Path("every.gif"));
    ASSERT_TRUE(pictures.ok) << pictures.error;
    ASSERT_EQ(pictures.frameCount, 140);
    EXPECT_EQ(std::accumulate(pictures.delays.begin(), pictures.delays.end(), 0L), c.centiseconds);

    const GifMovie frames = ReadGif(folder.Path("movie.gif"));
    ASSERT_TRUE(frames.ok) << frames.error;
    EXPECT_GE(*std::min_element(frames.delays.begin(), frames.delays.end()), 2);
    const double shown = std::accumulate(frames.delays.begin(), frames.delays.end(), 0.0);
    const double monitor = 1970 * 100.0 / c.hz;
    EXPECT_NEAR(shown, monitor, monitor / 100) << frames.frameCount << " frames";
  }
}

TEST(Recording, ARunThatEndsOnTheIntroKeepsItsTextScreen) {
  // The intro's 14 lines on the 80x25 text screen, in each card's character cells.
  struct Case {
    std::string adapter;
    int cellWidth, cellHeight;
  };
  const Case cases[] = {{"vga", 8, 16},     {"ega", 8, 14},      {"mcga", 8, 16}, {"cga", 8, 8},
                        {"olivetti", 8, 8}, {"hercules", 9, 14}, {"mono", 9, 14}};
  for (const Case& c : cases) {
    ScratchFolder folder;
    ASSERT_EQ(RunVeltor({"--keys=", "--adapter=" + c.adapter, "--png=" + folder.Path("a.png"),
                         "--gif=" + folder.Path("a.gif")})
                  .exitStatus,
              0)
        << c.adapter;
    const std::optional<RgbPicture> png = ReadPng(folder.Path("a.png"));
    ASSERT_TRUE(png) << c.adapter;
    ASSERT_EQ(png->width, 80 * c.cellWidth) << c.adapter;
    ASSERT_EQ(png->height, 25 * c.cellHeight) << c.adapter;
    int litInTitle = 0, litBelowText = 0;
    for (int y = 0; y < png->height; ++y) {
      for (int x = 0; x < png->width; ++x) {
        const Rgb colour = png->At(x, y);
        if (!Lit(colour)) continue;
        EXPECT_EQ(colour, (Rgb{0xAA, 0xAA, 0xAA})) << c.adapter << " at " << x << "," << y;
        if (y / c.cellHeight == 1) ++litInTitle;
        if (y / c.cellHeight >= 14) ++litBelowText;
      }
    }
    EXPECT_GT(litInTitle, 100) << c.adapter << ": the title line";
    EXPECT_EQ(litBelowText, 0) << c.adapter;
    const GifMovie gif = ReadGif(folder.Path("a.gif"));
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.frameCount, 1);
    EXPECT_TRUE(gif.last == *png) << c.adapter << ": the GIF holds what the PNG holds";
  }
}

TEST(Recording, TheGifShowsWhatThePngsShow) {
  struct Case {
    std::string script;
    std::vector<std::string> options;
    int frames;
    std::string firstFrameScript;  // a script whose last picture is the GIF's first frame
  };
  const Case cases[] = {
      // The movie starts with a turn about XW; its second picture comes within the same 2 cs.
      {"M", {}, 1407, "11"},
      {"M", {"--gif-every-picture"}, 1970, "1"},
      {"{Enter}12B", {"--adapter=cga", "--gif-delay=5"}, 4, "{Enter}"},
      {"P1", {"--video-memory=512", "--gif-every-picture"}, 2, "P"},
      // Nothing shown but the intro: the GIF holds the text screen the PNG holds.
      {"q", {}, 1, "q"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    std::vector<std::string> run = {"--keys=" + c.script, "--gif=" + folder.Path("a.gif"),
                                    "--png=" + folder.Path("last.png")};
    std::vector<std::string> first = {"--keys=" + c.firstFrameScript,
                                      "--png=" + folder.Path("first.png")};
    run.insert(run.end(), c.options.begin(), c.options.end());
    first.insert(first.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(RunVeltor(run).exitStatus, 0) << c.script;
    ASSERT_EQ(RunVeltor(first).exitStatus, 0) << c.script;

    const GifMovie movie = ReadGif(folder.Path("a.gif"));
    ASSERT_TRUE(movie.ok) << c.script << ": " << movie.error;
    const std::optional<RgbPicture> last = ReadPng(folder.Path("last.png"));
    const std::optional<RgbPicture> firstPng = ReadPng(folder.Path("first.png"));
    ASSERT_TRUE(last && firstPng) << c.script;
    EXPECT_EQ(movie.frameCount, c.frames) << c.script;
    EXPECT_EQ(movie.width, last->width) << c.script;
    EXPECT_EQ(movie.height, last->height) << c.script;
    EXPECT_TRUE(movie.first == *firstPng) << c.script;
    EXPECT_TRUE(movie.last == *last) << c.script;
    if (c.script == "{Enter}12B") {
      EXPECT_EQ(movie.delays, std::vector<int>(4, 5));
    }
    if (c.script == "M") {
      EXPECT_EQ(std::accumulate(movie.delays.begin(), movie.delays.end(), 0), 2814);
      if (c.options.empty()) {
        EXPECT_EQ(movie.delays, std::vector<int>(1407, 2));
      }
      // After the first picture, only the middle of the screen changes.
      const auto whole = [&](const GifFrameArea& a) { return a.width * a.height == 640 * 350; };
      EXPECT_EQ(std::count_if(movie.areas.begin(), movie.areas.end(), whole), 1);
    }
  }
}

// The program's own run, recorded: every frame of the GIF is the page the program showed.
TEST(Recording, EveryFrameIsThePageShown) {
  struct Case {
    std::string script;
    AdapterKind adapter;
  };
  const Case cases[] = {
      {"M", AdapterKind::Vga},
      {"{Enter}12BP34OZZ56U", AdapterKind::Cga},
      {"{Enter}B1P2O3", AdapterKind::Hercules},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    Adapter adapter(c.adapter, StandardVideoMemoryKB(c.adapter));
    Keyboard keyboard;
    auto pages = std::make_unique<PageDigests>(ScriptKeys(c.script));
    PageDigests* shown = pages.get();
    RecordingFrontEnd recording(std::move(pages), folder.Path("a.gif"), GifPace::OfFixedDelay(2));
    std::string error;
    ASSERT_TRUE(recording.Open(error)) << error;
    RunOnMachine(adapter, keyboard, recording, ScreenAfterRun::AsLeft);
    ASSERT_TRUE(recording.Finish(adapter, error)) << error;
    const GifMovie movie = ReadGif(folder.Path("a.gif"), true);
    ASSERT_TRUE(movie.ok) << c.script << ": " << movie.error;
    ASSERT_EQ(movie.digests.size(), shown->digests.size()) << c.script;
    EXPECT_GT(movie.digests.size(), 3u) << c.script;
    for (std::size_t i = 0; i < movie.digests.size(); ++i) {
      ASSERT_EQ(movie.digests[i], shown->digests[i]) << c.script << ", frame " << i;
    }
  }
}

TEST(Recording, ASignalEndsTheRunWithACompleteGifAndPng) {
  std::string script;
  for (int i = 0; i < 40; ++i) script += 'M';
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    ScratchFolder folder;
    ChildProcess veltor;
    ASSERT_TRUE(StartVeltor(
        veltor,
        {"--keys=" + script, "--gif=" + folder.Path("a.gif"), "--png=" + folder.Path("a.png")},
        folder.Path("err")));
    const std::string temporary = WaitForRecording(folder, "a.gif");
    kill(veltor.Pid(), signalNumber);
    ASSERT_NE(temporary, "") << "no recording appeared";
    EXPECT_EQ(veltor.Wait(), 128 + signalNumber);
    EXPECT_EQ(ReadWholeFile(folder.Path("err")), "");
    std::vector<std::string> files = folder.Files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"a.gif", "a.png", "err"}));
    const GifMovie movie = ReadGif(folder.Path("a.gif"));
    ASSERT_TRUE(movie.ok) << movie.error;
    EXPECT_GE(movie.frameCount, 1);
    EXPECT_LT(movie.frameCount, 40 * 1969 + 1);
    EXPECT_EQ(movie.width, 640);
    // The PNG is the last picture shown, the GIF's last frame.
    const std::optional<RgbPicture> png = ReadPng(folder.Path("a.png"));
    ASSERT_TRUE(png);
    EXPECT_TRUE(*png == movie.last) << signalNumber;
  }
}

TEST(Recording, AGifThatCannotBeWrittenGivesOneLineAndStatusOne) {
  ScratchFolder folder;
  // The whole movie takes megabytes; the disk takes 64 KB.
  ChildProcess veltor;
  ASSERT_TRUE(StartVeltor(veltor, {"--keys=M", "--gif=" + folder.Path("a.gif")}, folder.Path("err"),
                          64 * 1024));
  EXPECT_EQ(veltor.Wait(), 1);
  const std::string err = ReadWholeFile(folder.Path("err"));
  EXPECT_EQ(err.rfind("veltor: cannot write " + folder.Path("a.gif") + ": ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"err"});
}
