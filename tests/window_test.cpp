// The window, end to end: the real program in a window on a private Xvfb display, typed at with
// xdotool and looked at through screenshots, against the headless pictures of the same keys.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "support/gif_file.h"
#include "support/png_file.h"
#include "support/x_session.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kPatience{20000};  // how long anything may take before the test gives up
const std::string kFarewell = "Thanks for using VELTOR";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Area {
  int x, y, width, height;
};

// Where a 4:3 screen stands in a window of this size.
Area ScreenArea(int width, int height) {
  if (width * 3 > height * 4) return {(width - height * 4 / 3) / 2, 0, height * 4 / 3, height};
  return {0, (height - width * 3 / 4) / 2, width, width * 3 / 4};
}

bool Lit(std::uint32_t rgb) { return rgb != 0; }

bool AnythingLit(const RgbPicture& shot) {
  for (std::size_t i = 0; i < shot.rgb.size(); ++i) {
    if (shot.rgb[i] != 0) return true;
  }
  return false;
}

// How far a screenshot differs from a picture of the mode's own size scaled into the screen area:
// the window pixel at the centre of each scaled picture pixel must have its colour. Counts the
// pixels lit in either and those of them that differ.
struct Comparison {
  int lit = 0;
  int differing = 0;
  bool Matches() const { return lit > 0 && differing * 100 <= lit; }
};

Comparison Compare(const RgbPicture& shot, const RgbPicture& picture) {
  const Area area = ScreenArea(shot.width, shot.height);
  Comparison result;
  if (shot.width == 0) return result;
  for (int y = 0; y < picture.height; ++y) {
    const int wy = area.y + (2 * y + 1) * area.height / (2 * picture.height);
    for (int x = 0; x < picture.width; ++x) {
      const int wx = area.x + (2 * x + 1) * area.width / (2 * picture.width);
      const std::uint32_t expected = picture.At(x, y);
      const std::uint32_t seen = shot.At(wx, wy);
      if (!Lit(expected) && !Lit(seen)) continue;
      ++result.lit;
      if (expected != seen) ++result.differing;
    }
  }
  return result;
}

// Whether anything is lit outside the screen area (the black bars).
bool BarsAreBlack(const RgbPicture& shot) {
  if (shot.width == 0) return false;
  const Area area = ScreenArea(shot.width, shot.height);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool inside =
          x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      if (!inside && Lit(shot.At(x, y))) return false;
    }
  }
  return true;
}

// How a screenshot of a window whose screen area is smaller than the picture shows it: the
// picture's lit pixels with no lit window pixel where they fall (give or take a window pixel),
// and the window's lit pixels whose colour is not among the picture pixels they stand for (give
// or take a picture pixel).
struct Shrinking {
  int lit = 0;
  int lost = 0;
  int strays = 0;
  bool Faithful() const { return lit > 0 && lost == 0 && strays == 0; }
};

Shrinking CompareShrunk(const RgbPicture& shot, const RgbPicture& picture) {
  Shrinking result;
  if (shot.width == 0 || picture.width == 0) return result;
  const Area area = ScreenArea(shot.width, shot.height);
  const int w = picture.width;
  const int h = picture.height;
  auto litIn = [](const RgbPicture& p, int x0, int x1, int y0, int y1, std::uint32_t colour) {
    for (int y = std::max(y0, 0); y <= std::min(y1, p.height - 1); ++y) {
      for (int x = std::max(x0, 0); x <= std::min(x1, p.width - 1); ++x) {
        if (colour == 0 ? Lit(p.At(x, y)) : p.At(x, y) == colour) return true;
      }
    }
    return false;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!Lit(picture.At(x, y))) continue;
      ++result.lit;
      const int x0 = area.x + x * area.width / w - 1;
      const int x1 = area.x + ((x + 1) * area.width - 1) / w + 1;
      const int y0 = area.y + y * area.height / h - 1;
      const int y1 = area.y + ((y + 1) * area.height - 1) / h + 1;
      if (!litIn(shot, x0, x1, y0, y1, 0)) ++result.lost;
    }
  }
  for (int wy = area.y; wy < area.y + area.height; ++wy) {
    for (int wx = area.x; wx < area.x + area.width; ++wx) {
      const std::uint32_t colour = shot.At(wx, wy);
      if (!Lit(colour)) continue;
      const int x0 = (wx - area.x) * w / area.width - 1;
      const int x1 = ((wx - area.x + 1) * w - 1) / area.width + 1;
      const int y0 = (wy - area.y) * h / area.height - 1;
      const int y1 = ((wy - area.y + 1) * h - 1) / area.height + 1;
      if (!litIn(picture, x0, x1, y0, y1, colour)) ++result.strays;
    }
  }
  return result;
}

// The first and last text column with ink in each of the 25 text rows, or -1, -1.
std::vector<std::pair<int, int>> InkedColumns(const RgbPicture& shot) {
  const Area area = ScreenArea(shot.width, shot.height);
  std::vector<std::pair<int, int>> rows(25, {-1, -1});
  if (shot.width == 0) return rows;
  for (int y = area.y; y < area.y + area.height; ++y) {
    auto& row = rows[static_cast<std::size_t>((y - area.y) * 25 / area.height)];
    for (int x = area.x; x < area.x + area.width; ++x) {
      if ((shot.At(x, y) >> 8 & 0xFF) < 0x60) continue;  // anti-aliased edges are dimmer
      const int column = (x - area.x) * 80 / area.width;
      if (row.first < 0 || column < row.first) row.first = column;
      row.second = std::max(row.second, column);
    }
  }
  return rows;
}

std::vector<std::pair<int, int>> ExpectedColumns(const std::vector<std::string>& lines) {
  std::vector<std::pair<int, int>> rows(25, {-1, -1});
  for (std::size_t i = 0; i < lines.size() && i < rows.size(); ++i) {
    const std::size_t first = lines[i].find_first_not_of(' ');
    if (first == std::string::npos) continue;
    rows[i] = {static_cast<int>(first), static_cast<int>(lines[i].find_last_not_of(' '))};
  }
  return rows;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (ProgramOnPath(tool)) continue;
      // CI installs them: there a missing tool is a fault, not a reason to skip.
      if (std::getenv("CI") != nullptr) FAIL() << tool << " is missing";
      GTEST_SKIP() << tool << " is not installed";
    }
    std::string error;
    ASSERT_TRUE(xvfb_.Start(1280, 1024, error)) << error;
    char pattern[] = "/tmp/veltor_window_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }

  void TearDown() override {
    viewer_.Kill();
    if (!directory_.empty()) std::system(("rm -rf " + directory_).c_str());
  }

  std::string Path(const std::string& name) const { return directory_ + "/" + name; }

  // Starts the program on the display and finds its window.
  void StartViewer(const std::vector<std::string>& options) {
    std::vector<std::string> argv = {VELTOR_BINARY};
    argv.insert(argv.end(), options.begin(), options.end());
    // In a sanitizer build, the leak check stays off: the system's D-Bus library, which SDL
    // loads for input methods, keeps memory to the end of the run.
    ASSERT_TRUE(viewer_.Start(argv, xvfb_.Display(), Path("out.txt"), Path("err.txt"),
                              {"ASAN_OPTIONS=detect_leaks=0"}));
    window_ = xvfb_.FindWindow("VELTOR", kPatience);
    ASSERT_NE(window_, 0u) << "no window named VELTOR; standard error: "
                           << ReadFile(Path("err.txt"));
  }

  // The headless run of the same keys: its text lines and its last picture.
  std::vector<std::string> HeadlessLines(const std::string& keys) {
    ChildProcess run;
    EXPECT_TRUE(run.Start({VELTOR_BINARY, "--keys=" + keys}, "", Path("headless.txt"),
                          Path("headless_err.txt")));
    EXPECT_EQ(run.Wait(kPatience), 0);
    return Lines(ReadFile(Path("headless.txt")));
  }
  RgbPicture HeadlessPicture(const std::string& keys) {
    const std::string png = Path("headless.png");
    ChildProcess run;
    EXPECT_TRUE(
        run.Start({VELTOR_BINARY, "--keys=" + keys, "--png=" + png}, "", "/dev/null", "/dev/null"));
    EXPECT_EQ(run.Wait(kPatience), 0);
    std::optional<RgbPicture> picture = ReadPngAsRgb(png);
    EXPECT_TRUE(picture.has_value());
    return picture.value_or(RgbPicture{});
  }

  // Screenshots until one satisfies `wanted` or the patience runs out; the last one taken.
  RgbPicture AwaitScreen(const std::function<bool(const RgbPicture&)>& wanted) {
    const auto deadline = Clock::now() + kPatience;
    RgbPicture shot;
    do {
      if (auto taken = xvfb_.Screenshot(window_, Path("shot.png"))) shot = std::move(*taken);
      if (shot.width > 0 && wanted(shot)) break;
      std::this_thread::sleep_for(milliseconds(50));
    } while (Clock::now() < deadline);
    return shot;
  }

  bool Type(const std::vector<std::string>& keys) { return xvfb_.TypeKeys(window_, keys); }

  XvfbServer xvfb_;
  std::string directory_;
  ChildProcess viewer_;
  unsigned long window_ = 0;
};

TEST_F(WindowTest, ShowsTheIntroThenThePicturesOfTheKeysAndQuitsWithQ) {
  std::vector<std::string> intro = HeadlessLines("q");
  ASSERT_FALSE(intro.empty());
  intro.pop_back();  // the farewell line
  const RgbPicture square = HeadlessPicture("{Enter}");
  const RgbPicture turned = HeadlessPicture("{Enter}1");
  ASSERT_FALSE(Compare(square, turned).differing == 0) << "the rotation key changes nothing";

  StartViewer({"--display=window"});
  AwaitScreen(AnythingLit);
  const auto expectedText = ExpectedColumns(intro);
  RgbPicture shot =
      AwaitScreen([&](const RgbPicture& s) { return InkedColumns(s) == expectedText; });
  EXPECT_EQ(InkedColumns(shot), expectedText) << "the intro's text is not where its cells are";

  ASSERT_TRUE(Type({"Return"}));
  shot = AwaitScreen([&](const RgbPicture& s) { return Compare(s, square).Matches(); });
  const Comparison first = Compare(shot, square);
  EXPECT_TRUE(first.Matches()) << first.differing << " of " << first.lit << " pixels differ";

  ASSERT_TRUE(Type({"1"}));
  shot = AwaitScreen([&](const RgbPicture& s) { return Compare(s, turned).Matches(); });
  const Comparison second = Compare(shot, turned);
  EXPECT_TRUE(second.Matches()) << second.differing << " of " << second.lit << " pixels differ";

  // A wide window: the picture keeps its shape, centred between black bars.
  ASSERT_TRUE(xvfb_.Run({"xdotool", "windowsize", std::to_string(window_), "1200", "600"}));
  shot = AwaitScreen([&](const RgbPicture& s) {
    return s.width == 1200 && Compare(s, turned).Matches() && BarsAreBlack(s);
  });
  EXPECT_EQ(shot.width, 1200);
  EXPECT_TRUE(Compare(shot, turned).Matches() && BarsAreBlack(shot));

  ASSERT_TRUE(Type({"q"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
  const std::vector<std::string> lines = Lines(ReadFile(Path("out.txt")));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), intro);
  EXPECT_EQ(lines.back(), kFarewell);
}

TEST_F(WindowTest, AWindowSmallerThanThePictureLosesNoLineAndCannotShrinkFurther) {
  // The perspective view with the axes and the binocular pair: many lines one pixel thin.
  const RgbPicture busy = HeadlessPicture("{Enter}PB");
  StartViewer({"--display=window"});
  AwaitScreen(AnythingLit);
  ASSERT_TRUE(Type({"Return", "P", "B"}));
  AwaitScreen([&](const RgbPicture& s) { return Compare(s, busy).Matches(); });
  // Narrower, lower, and both, than the 640 x 350 picture.
  const std::pair<int, int> sizes[] = {{641, 351}, {1200, 300}, {333, 777}, {400, 260}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    ASSERT_TRUE(xvfb_.Run({"xdotool", "windowsize", std::to_string(window_), std::to_string(width),
                           std::to_string(height)}));
    const RgbPicture shot = AwaitScreen([&](const RgbPicture& s) {
      return s.width == width && s.height == height && CompareShrunk(s, busy).Faithful();
    });
    ASSERT_EQ(shot.width, width);
    const Shrinking shown = CompareShrunk(shot, busy);
    EXPECT_TRUE(shown.Faithful()) << shown.lost << " of " << shown.lit << " lit pixels lost, "
                                  << shown.strays << " stray pixels";
    EXPECT_TRUE(BarsAreBlack(shot));
  }
  // The window tells the window manager how small it may be made: the 320 x 200 modes' size.
  if (ProgramOnPath("xprop")) {
    const std::optional<std::string> hints =
        xvfb_.Run({"xprop", "-id", std::to_string(window_), "WM_NORMAL_HINTS"});
    ASSERT_TRUE(hints.has_value());
    EXPECT_NE(hints->find("minimum size: 320 by 200"), std::string::npos) << *hints;
  }
  ASSERT_TRUE(Type({"q"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
}

TEST_F(WindowTest, FullScreenWithoutAWindowManagerFillsTheScreenAndComesBack) {
  const RgbPicture square = HeadlessPicture("{Enter}");
  StartViewer({"--display=window"});
  AwaitScreen(AnythingLit);
  ASSERT_TRUE(Type({"Return"}));
  RgbPicture shot = AwaitScreen([&](const RgbPicture& s) { return Compare(s, square).Matches(); });
  const int width = shot.width;
  const int height = shot.height;
  ASSERT_TRUE(Compare(shot, square).Matches());
  ASSERT_NE(width, 1280);

  // No window manager runs on the display: the picture follows what the window really is.
  for (const auto& [wantedWidth, wantedHeight] : {std::pair{1280, 1024}, {width, height}}) {
    SCOPED_TRACE(std::to_string(wantedWidth) + "x" + std::to_string(wantedHeight));
    ASSERT_TRUE(Type({"F11"}));
    shot = AwaitScreen([&](const RgbPicture& s) {
      return s.width == wantedWidth && s.height == wantedHeight && Compare(s, square).Matches() &&
             BarsAreBlack(s);
    });
    EXPECT_EQ(shot.width, wantedWidth);
    EXPECT_EQ(shot.height, wantedHeight);
    const Comparison shown = Compare(shot, square);
    EXPECT_TRUE(shown.Matches()) << shown.differing << " of " << shown.lit << " pixels differ";
    EXPECT_TRUE(BarsAreBlack(shot));
  }
  ASSERT_TRUE(Type({"q"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
}

// The ways of ending the run from the window or from outside, each during the movie.
enum class CloseBy {
  Button,
  AltF4,
  CtrlBreak,
  CtrlC,
  Terminate,
  HangUp,
  DestroyedFromOutside,
  DisplayLost
};

class WindowCloseTest : public WindowTest, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(WindowCloseTest, EndingDuringTheMovieEndsTheRunAtOnceWithCompleteFiles) {
  const RgbPicture square = HeadlessPicture("{Enter}");
  // The window is the front end chosen when there is a display.
  StartViewer({"--png=" + Path("last.png"), "--gif=" + Path("shown.gif")});
  AwaitScreen(AnythingLit);
  ASSERT_TRUE(Type({"Return"}));
  AwaitScreen([&](const RgbPicture& s) { return Compare(s, square).Matches(); });
  ASSERT_TRUE(Type({"m"}));
  // The movie runs while the picture keeps changing.
  for (int change = 0; change < 2; ++change) {
    const RgbPicture before = AwaitScreen(AnythingLit);
    const RgbPicture after = AwaitScreen([&](const RgbPicture& s) { return s.rgb != before.rgb; });
    ASSERT_NE(after.rgb, before.rgb) << "the movie does not play";
  }
  ASSERT_TRUE(viewer_.Running());

  const auto closed = Clock::now();
  switch (GetParam()) {
    case CloseBy::Button: ASSERT_TRUE(xvfb_.SendCloseRequest(window_)); break;
    case CloseBy::AltF4: ASSERT_TRUE(Type({"alt+F4"})); break;
    case CloseBy::CtrlBreak: ASSERT_TRUE(Type({"ctrl+Pause"})); break;
    case CloseBy::CtrlC: kill(viewer_.Pid(), SIGINT); break;
    case CloseBy::Terminate: kill(viewer_.Pid(), SIGTERM); break;
    case CloseBy::HangUp: kill(viewer_.Pid(), SIGHUP); break;
    case CloseBy::DestroyedFromOutside:
      ASSERT_TRUE(xvfb_.Run({"xdotool", "windowclose", std::to_string(window_)}));
      break;
    case CloseBy::DisplayLost: xvfb_.Stop(); break;
  }
  const std::optional<int> status = viewer_.Wait(kPatience);
  const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - closed);
  // At once: the rest of the movie would take half a minute. A loaded machine gets some slack.
  EXPECT_LT(took.count(), 2000);
  const std::vector<std::string> lines = Lines(ReadFile(Path("out.txt")));
  ASSERT_FALSE(lines.empty());
  switch (GetParam()) {
    case CloseBy::CtrlC: EXPECT_EQ(status, 128 + SIGINT); break;
    case CloseBy::Terminate: EXPECT_EQ(status, 128 + SIGTERM); break;
    case CloseBy::HangUp: EXPECT_EQ(status, 128 + SIGHUP); break;
    case CloseBy::DisplayLost: {
      EXPECT_EQ(status, 1);
      const std::vector<std::string> errors = Lines(ReadFile(Path("err.txt")));
      ASSERT_EQ(errors.size(), 1u) << ReadFile(Path("err.txt"));
      EXPECT_NE(errors[0].find("display"), std::string::npos) << errors[0];
      break;
    }
    default:
      // Closed by the user: the program's own ending, farewell included.
      EXPECT_EQ(status, 0);
      EXPECT_EQ(lines.back(), kFarewell);
  }
  // Both files hold what was shown up to the end: the PNG the last picture, the GIF all of them.
  const PngPicture last = ReadPng(Path("last.png"));
  const GifMovie shown = ReadGif(Path("shown.gif"));
  ASSERT_TRUE(last.ok);
  ASSERT_TRUE(shown.ok) << shown.error;
  EXPECT_GT(shown.frameCount, 2);
  EXPECT_TRUE(shown.last == last.pixels);
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowCloseTest,
                         ::testing::Values(CloseBy::Button, CloseBy::AltF4, CloseBy::CtrlBreak,
                                           CloseBy::CtrlC, CloseBy::Terminate, CloseBy::HangUp,
                                           CloseBy::DestroyedFromOutside, CloseBy::DisplayLost),
                         [](const auto& info) {
                           switch (info.param) {
                             case CloseBy::Button: return "CloseButton";
                             case CloseBy::AltF4: return "AltF4";
                             case CloseBy::CtrlBreak: return "CtrlBreak";
                             case CloseBy::CtrlC: return "CtrlC";
                             case CloseBy::Terminate: return "Sigterm";
                             case CloseBy::HangUp: return "Sighup";
                             case CloseBy::DestroyedFromOutside: return "DestroyedFromOutside";
                             case CloseBy::DisplayLost: return "DisplayLost";
                           }
                           return "";
                         });

TEST(WindowWithoutDisplayTest, AskingForAWindowWithoutADisplayFailsWithOneLine) {
  const std::string err = "/tmp/veltor_no_display_err.txt";
  ChildProcess run;
  // No DISPLAY, and X11 alone, so that no other kind of display (the console's) stands in.
  ASSERT_TRUE(run.Start({VELTOR_BINARY, "--display=window"}, "", "/dev/null", err,
                        {"SDL_VIDEODRIVER=x11"}));
  EXPECT_EQ(run.Wait(kPatience), 2);
  const std::vector<std::string> lines = Lines(ReadFile(err));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot open a window: "), std::string::npos) << lines[0];
  std::remove(err.c_str());
}

}  // namespace
