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
#include <thread>

#include "files/gif_recorder.h"
#include "frontends/recording_front_end.h"
#include "support/child_process.h"
#include "support/gif_file.h"
#include "support/png_file.h"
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
  recorder.AddFrame(picture.Indexed());
  recorder.AddFrame(picture.Indexed());
  picture.pixels[1 * 8 + 2] = 2;
  picture.pixels[3 * 8 + 5] = 3;
  recorder.AddFrame(picture.Indexed());
  picture.pixels[1 * 8 + 3] = 3;
  recorder.AddFrame(picture.Indexed());
  // Another palette: every pixel shows another colour, though no colour number changed.
  picture.palette[1] = {0, 0xAA, 0};
  recorder.AddFrame(picture.Indexed());
  EXPECT_EQ(recorder.FrameCount(), 5);
  ASSERT_TRUE(recorder.Finish(picture.Indexed(), error)) << error;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"a.gif"});

  const GifMovie movie = ReadGif(folder.Path("a.gif"));
  ASSERT_TRUE(movie.ok) << movie.error;
  EXPECT_EQ(movie.width, 8);
  EXPECT_EQ(movie.height, 4);
  EXPECT_EQ(movie.areas,
            (std::vector<GifFrameArea>{
                {0, 0, 8, 4}, {0, 0, 1, 1}, {2, 1, 4, 3}, {3, 1, 1, 1}, {0, 0, 8, 4}}));
  EXPECT_EQ(movie.delays, std::vector<int>(5, 3));
  EXPECT_EQ(movie.first, first);
  EXPECT_EQ(movie.last, picture.Colours());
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
  recorder.AddFrame(picture.Indexed());
  std::filesystem::create_directory(folder.Path("a.gif"));
  std::ofstream(folder.Path("a.gif/inside")) << "x";
  error.clear();
  EXPECT_FALSE(recorder.Finish(picture.Indexed(), error));
  EXPECT_NE(error.find("cannot write " + folder.Path("a.gif")), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"a.gif"});
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path("a.gif")));
}

TEST(GifRecorder, FrameDelaysFollowTheDisplaysPace) {
  struct Case {
    std::optional<int> delay;
    std::optional<double> refreshHz;
    long frames;
    long totalCentiseconds;
    int shortest, longest;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, 1970, 2814, 1, 2},  // 70 Hz: the movie in 28 seconds
      {std::nullopt, 0.0, 1970, 2814, 1, 2},           // a display that never waits
      {std::nullopt, 60.0, 600, 1000, 1, 2},
      {std::nullopt, 25.0, 10, 40, 4, 4},
      {std::nullopt, 500.0, 10, 10, 1, 1},  // never shorter than a centisecond
      {7, 60.0, 10, 70, 7, 7},
  };
  for (const Case& c : cases) {
    const GifPace pace = RecordingPace(c.delay, c.refreshHz);
    long total = 0;
    int shortest = 65535, longest = 0;
    for (long frame = 1; frame <= c.frames; ++frame) {
      const int delay = pace.DelayOfFrame(frame);
      total += delay;
      shortest = std::min(shortest, delay);
      longest = std::max(longest, delay);
    }
    EXPECT_EQ(total, c.totalCentiseconds) << c.frames;
    EXPECT_EQ(shortest, c.shortest) << c.frames;
    EXPECT_EQ(longest, c.longest) << c.frames;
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
      {"M", {}, 1970, "1"},  // the movie starts with a turn about XW
      {"{Enter}12B", {"--adapter=cga", "--gif-delay=5"}, 4, "{Enter}"},
      {"P1", {"--video-memory=512"}, 2, "P"},
      // Nothing shown: the GIF holds the blank screen the PNG holds.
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
      // After the first picture, only the middle of the screen changes.
      const auto whole = [&](const GifFrameArea& a) { return a.width * a.height == 640 * 350; };
      EXPECT_EQ(std::count_if(movie.areas.begin(), movie.areas.end(), whole), 1);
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
