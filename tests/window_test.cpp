// The window, end to end: the real program in a window on a private Xvfb display, typed at with
// xdotool and looked at through screenshots, against the headless pictures of the same keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <sstream>
#include <thread>

#include "control/movie.h"
#include "pc/adapter.h"
#include "support/child_process.h"
#include "support/gif_file.h"
#include "support/png_file.h"
#include "support/sharp_picture.h"
#include "support/test_files.h"
#include "support/window_session.h"
#include "support/x_session.h"

namespace {

const std::string kFarewell = "Thanks for using VELTOR";
constexpr int kMovieFrames = static_cast<int>(MovieRuns.size()) * kMovieStepsPerRun;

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

bool AnythingLit(const RgbPicture& shot) {
  return std::any_of(shot.pixels.begin(), shot.pixels.end(), [](Rgb p) { return Lit(p); });
}

// How far a screenshot differs from a picture of the mode's own size scaled sharply into the
// screen area: the window pixel at the centre of each scaled picture pixel must have the colour
// the scaling gives it. Counts the pixels lit in either and those of them that differ.
struct Comparison {
  int lit = 0;
  int differing = 0;
  bool Matches() const { return lit > 0 && differing * 100 <= lit; }
};

Comparison Compare(const RgbPicture& shot, const RgbPicture& picture) {
  const Area area = ScreenArea(shot.width, shot.height);
  Comparison result;
  if (shot.width == 0) return result;
  const RgbPicture scaled = SharplyScaled(picture, area.width, area.height);
  for (int y = 0; y < picture.height; ++y) {
    const int wy = area.y + (2 * y + 1) * area.height / (2 * picture.height);
    for (int x = 0; x < picture.width; ++x) {
      const int wx = area.x + (2 * x + 1) * area.width / (2 * picture.width);
      const Rgb expected = scaled.At(wx - area.x, wy - area.y);
      const Rgb seen = shot.At(wx, wy);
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
// or take a picture pixel; a blend of colours where it is scaled up again, on the other side,
// among lit ones).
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
  // Whether a pixel of the box is lit (in `colour`, when given).
  auto litIn = [](const RgbPicture& p, int x0, int x1, int y0, int y1, std::optional<Rgb> colour) {
    for (int y = std::max(y0, 0); y <= std::min(y1, p.height - 1); ++y) {
      for (int x = std::max(x0, 0); x <= std::min(x1, p.width - 1); ++x) {
        if (colour ? p.At(x, y) == *colour : Lit(p.At(x, y))) return true;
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
      if (!litIn(shot, x0, x1, y0, y1, std::nullopt)) ++result.lost;
    }
  }
  const std::vector<Rgb> colours = ColoursOf(picture);
  for (int wy = area.y; wy < area.y + area.height; ++wy) {
    for (int wx = area.x; wx < area.x + area.width; ++wx) {
      const Rgb colour = shot.At(wx, wy);
      if (!Lit(colour)) continue;
      const int x0 = (wx - area.x) * w / area.width - 1;
      const int x1 = ((wx - area.x + 1) * w - 1) / area.width + 1;
      const int y0 = (wy - area.y) * h / area.height - 1;
      const int y1 = ((wy - area.y + 1) * h - 1) / area.height + 1;
      const bool blend = !Among(colours, colour);
      if (!litIn(picture, x0, x1, y0, y1, blend ? std::nullopt : std::optional(colour))) {
        ++result.strays;
      }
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
    auto& row = rows[static_cast<std::size_t>((2 * (y - area.y) + 1) * 25 / (2 * area.height))];
    for (int x = area.x; x < area.x + area.width; ++x) {
      if (shot.At(x, y).g < 0x60) continue;  // anti-aliased edges are dimmer
      const int column = (2 * (x - area.x) + 1) * 80 / (2 * area.width);  // by the pixel centre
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

// The text screen holding these lines as the card's monitor shows it, in RGB.
RgbPicture TextScreenPicture(AdapterKind kind, const std::vector<std::string>& lines) {
  Adapter adapter(kind, StandardVideoMemoryKB(kind));
  for (const std::string& line : lines) adapter.Text().WriteLine(line);
  const IndexedPicture screen = adapter.ScreenPicture();
  RgbPicture picture{screen.width, screen.height, {}};
  for (int i = 0; i < screen.width * screen.height; ++i) {
    picture.pixels.push_back(screen.palette[screen.pixels[i]]);
  }
  return picture;
}

class WindowTest : public WindowSession {
 protected:
  // The text lines of the headless run of the same keys.
  std::vector<std::string> HeadlessLines(const std::string& keys) {
    const ProcessRun run = RunVeltor({"--keys=" + keys}, Headless());
    EXPECT_EQ(run.exitStatus, 0);
    return Lines(run.out);
  }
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
  const Comparison text = Compare(shot, TextScreenPicture(AdapterKind::Vga, intro));
  EXPECT_TRUE(text.Matches()) << text.differing << " of " << text.lit << " pixels differ";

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
  const std::vector<std::string> lines = Lines(ReadWholeFile(Path("out.txt")));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), intro);
  EXPECT_EQ(lines.back(), kFarewell);
}

TEST_F(WindowTest, F4ShowsTheNextObjectAtItsStartKeepingTheZoom) {
  const RgbPicture fiveCell = HeadlessPicture("{Enter}Z", "--object=5-cell");
  const RgbPicture tesseract = HeadlessPicture("{Enter}Z", "--object=tesseract");
  const RgbPicture turned = HeadlessPicture("{Enter}Z3", "--object=tesseract");
  StartViewer({"--display=window"});
  AwaitScreen(AnythingLit);
  ASSERT_TRUE(Type({"Return", "z", "1", "2", "F4"}));
  RgbPicture shot =
      AwaitScreen([&](const RgbPicture& s) { return Compare(s, fiveCell).Matches(); });
  EXPECT_TRUE(Compare(shot, fiveCell).Matches()) << Compare(shot, fiveCell).differing;
  ASSERT_TRUE(Type({"F4"}));
  shot = AwaitScreen([&](const RgbPicture& s) { return Compare(s, tesseract).Matches(); });
  EXPECT_TRUE(Compare(shot, tesseract).Matches()) << Compare(shot, tesseract).differing;
  ASSERT_TRUE(Type({"3"}));
  shot = AwaitScreen([&](const RgbPicture& s) { return Compare(s, turned).Matches(); });
  EXPECT_TRUE(Compare(shot, turned).Matches()) << Compare(shot, turned).differing;
  // Going back types the keys again, each F4 changing the object where it did.
  const RgbPicture cross = HeadlessPicture("{Enter}Z12");
  for (const RgbPicture* wanted : {&tesseract, &fiveCell, &cross}) {
    ASSERT_TRUE(Type({"BackSpace"}));
    shot = AwaitScreen([&](const RgbPicture& s) { return Compare(s, *wanted).Matches(); });
    EXPECT_TRUE(Compare(shot, *wanted).Matches()) << Compare(shot, *wanted).differing;
  }
  ASSERT_TRUE(Type({"q"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
}

TEST_F(WindowTest, TheWindowHasTheProgramsIcon) {
  const std::optional<RgbPicture> expected =
      ReadPng(VELTOR_SOURCE_DIR "/packaging/icons/hicolor/64x64/apps/veltor.png");
  ASSERT_TRUE(expected);
  ASSERT_TRUE(AnythingLit(*expected));
  StartViewer({});
  const std::optional<WindowIcon> icon = xvfb_.Icon(window_);
  ASSERT_TRUE(icon) << "the window has no _NET_WM_ICON";
  EXPECT_TRUE(icon->opaque);
  EXPECT_EQ(icon->picture.width, expected->width);
  EXPECT_EQ(icon->picture.height, expected->height);
  EXPECT_TRUE(icon->picture == *expected) << "the icon is not the desktop entry's";
}

TEST_F(WindowTest, AltAndCtrlWithAKeyActOnNothingAsOnThePc) {
  // Alt with a key gives 0 and its Alt code, Ctrl with a letter a control code: each draws one
  // frame and changes nothing. Read as the plain keys, O would hide the axes and 1 turn the scene.
  const RgbPicture wanted = HeadlessPicture("{Enter}b");
  const RgbPicture asPlainKeys = HeadlessPicture("{Enter}o1b");
  ASSERT_FALSE(Compare(wanted, asPlainKeys).differing == 0);
  EXPECT_EQ(HeadlessPicture("{Enter}{Alt+O}{Alt+1}{Ctrl+O}b").pixels, wanted.pixels);

  StartViewer({"--display=window"});
  AwaitScreen(AnythingLit);
  ASSERT_TRUE(Type({"Return", "alt+o", "alt+1", "ctrl+o", "b"}));
  const RgbPicture shot = AwaitScreen([&](const RgbPicture& s) {
    return Compare(s, wanted).Matches() || Compare(s, asPlainKeys).Matches();
  });
  const Comparison seen = Compare(shot, wanted);
  EXPECT_TRUE(seen.Matches()) << seen.differing << " of " << seen.lit
                              << " pixels differ; Alt+O and Alt+1 acted as O and 1";
  ASSERT_TRUE(Type({"q"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
}

TEST_F(WindowTest, BackspaceTakesBackAKeyAndEscStopsTheMovieShowingWhatTheKeysKeptGive) {
  const RgbPicture square = HeadlessPicture("{Enter}");
  const RgbPicture turned = HeadlessPicture("{Enter}1");
  const RgbPicture twice = HeadlessPicture("{Enter}12");
  ASSERT_FALSE(Compare(turned, twice).differing == 0);
  StartViewer({"--display=window", "--gif=" + Path("shown.gif"), "--png=" + Path("last.png")});
  AwaitScreen(AnythingLit);
  ASSERT_TRUE(Type({"Return", "1", "2"}));
  ASSERT_TRUE(
      Compare(AwaitScreen([&](const RgbPicture& s) { return Compare(s, twice).Matches(); }), twice)
          .Matches());
  ASSERT_TRUE(Type({"BackSpace"}));
  RgbPicture shot = AwaitScreen([&](const RgbPicture& s) { return Compare(s, turned).Matches(); });
  EXPECT_TRUE(Compare(shot, turned).Matches()) << "Backspace did not take back the 2";

  ASSERT_TRUE(Type({"m"}));
  for (int change = 0; change < 2; ++change) {
    const RgbPicture before = AwaitScreen(AnythingLit);
    const RgbPicture after =
        AwaitScreen([&](const RgbPicture& s) { return s.pixels != before.pixels; });
    ASSERT_NE(after.pixels, before.pixels) << "the movie does not play";
  }
  ASSERT_TRUE(Type({"Escape"}));
  shot = AwaitScreen([&](const RgbPicture& s) { return Compare(s, turned).Matches(); });
  EXPECT_TRUE(Compare(shot, turned).Matches()) << "Esc did not go back to the picture before M";
  ASSERT_TRUE(Type({"BackSpace"}));
  shot = AwaitScreen([&](const RgbPicture& s) { return Compare(s, square).Matches(); });
  EXPECT_TRUE(Compare(shot, square).Matches());
  ASSERT_TRUE(Type({"q"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
  EXPECT_EQ(Lines(ReadWholeFile(Path("out.txt"))).back(), kFarewell);

  // The GIF holds what was shown: the movie's pictures up to the Esc, not the rest of it, and
  // last the picture the keys kept give.
  const GifMovie shown = ReadGif(Path("shown.gif"));
  ASSERT_TRUE(shown.ok) << shown.error;
  EXPECT_LT(shown.frameCount, kMovieFrames);
  const std::optional<RgbPicture> last = ReadPng(Path("last.png"));
  ASSERT_TRUE(last);
  EXPECT_TRUE(shown.last == *last);
  EXPECT_EQ(last->pixels, square.pixels);
}

TEST_F(WindowTest, AKeyHeldBeforeTheWindowHadTheFocusCountsOnlyFromItsNextPress) {
  const RgbPicture square = HeadlessPicture("{Enter}");
  StartViewer({"--display=window"});
  AwaitScreen(AnythingLit);
  // A stuck Q quits this window...
  ASSERT_TRUE(
      xvfb_.Run({"xdotool", "windowfocus", "--sync", std::to_string(window_), "keydown", "q"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
  // ...and the server repeats it into the next window, opened and focused while it is held.
  StartViewer({"--display=window"});
  ASSERT_TRUE(xvfb_.Run({"xdotool", "windowfocus", "--sync", std::to_string(window_)}));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the repeat's delay
  ASSERT_TRUE(xvfb_.Run({"xdotool", "keyup", "q"}));
  // Keys come in order: the picture after Return comes after every repeat of the Q.
  ASSERT_TRUE(Type({"Return"}));
  const RgbPicture shot =
      AwaitScreen([&](const RgbPicture& s) { return Compare(s, square).Matches(); });
  EXPECT_TRUE(Compare(shot, square).Matches()) << "the window acted on the held Q";
  ASSERT_TRUE(viewer_.Running());
  ASSERT_TRUE(Type({"q"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
}

TEST_F(WindowTest, KeysFollowTheKeyboardLayout) {
  if (FindProgram("setxkbmap").empty()) {
    if (std::getenv("CI") != nullptr) FAIL() << "setxkbmap is missing";
    GTEST_SKIP() << "setxkbmap is not installed";
  }
  const RgbPicture square = HeadlessPicture("{Enter}");
  const RgbPicture turnedBack = HeadlessPicture("{Enter}a");
  StartViewer({"--display=window"});
  AwaitScreen(AnythingLit);
  ASSERT_TRUE(Type({"Return"}));
  AwaitScreen([&](const RgbPicture& s) { return Compare(s, square).Matches(); });
  // A French layout, set while the window is open: the key labelled A, which a US keyboard
  // labels Q (X key code 24), types a; the key labelled Q (key code 38) types q and quits.
  ASSERT_TRUE(xvfb_.Run({"setxkbmap", "fr"}));
  ASSERT_TRUE(Type({"24"}));
  const RgbPicture shot =
      AwaitScreen([&](const RgbPicture& s) { return Compare(s, turnedBack).Matches(); });
  EXPECT_TRUE(Compare(shot, turnedBack).Matches()) << "the key labelled A did not type a";
  ASSERT_TRUE(viewer_.Running()) << "the key labelled A typed q";
  ASSERT_TRUE(Type({"38"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
}

// Each card's text screen, in its own cells and font, fills the window's 4:3 screen sharply.
class WindowTextTest : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowTextTest, TheIntroIsTheCardsTextScreen) {
  const std::string name = GetParam();
  std::vector<std::string> intro = HeadlessLines("q");
  ASSERT_FALSE(intro.empty());
  intro.pop_back();  // the farewell line
  const RgbPicture expected = TextScreenPicture(*AdapterKindFromName(name), intro);
  StartViewer({"--display=window", "--adapter=" + name});
  const RgbPicture shot =
      AwaitScreen([&](const RgbPicture& s) { return Compare(s, expected).Matches(); });
  const Comparison text = Compare(shot, expected);
  EXPECT_TRUE(text.Matches()) << text.differing << " of " << text.lit << " pixels differ";
  ASSERT_TRUE(Type({"q"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
}

INSTANTIATE_TEST_SUITE_P(Cards, WindowTextTest, ::testing::Values("ega", "cga", "hercules"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(WindowTest, AWindowSmallerThanThePictureLosesNoLineAndCannotShrinkFurther) {
  // The perspective view with the axes and the binocular pair: many lines one pixel thin.
  const RgbPicture busy = HeadlessPicture("{Enter}PB");
  StartViewer({"--display=window"});
  AwaitScreen(AnythingLit);
  ASSERT_TRUE(Type({"Return", "P", "B"}));
  AwaitScreen([&](const RgbPicture& s) { return Compare(s, busy).Matches(); });
  // Narrower, lower, and both, than the 640 x 350 picture.
  const std::pair<int, int> sizes[] = {{641, 351}, {1200, 300}, {333, 777}, {400, 260}};
  for (const auto& size : sizes) {
    const int width = size.first;
    const int height = size.second;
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
  if (!FindProgram("xprop").empty()) {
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
  for (const auto& wanted : {std::pair{1280, 1024}, {width, height}}) {
    const int wantedWidth = wanted.first;
    const int wantedHeight = wanted.second;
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
    const RgbPicture after =
        AwaitScreen([&](const RgbPicture& s) { return s.pixels != before.pixels; });
    ASSERT_NE(after.pixels, before.pixels) << "the movie does not play";
  }
  ASSERT_TRUE(viewer_.Running());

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
  const std::vector<std::string> lines = Lines(ReadWholeFile(Path("out.txt")));
  ASSERT_FALSE(lines.empty());
  switch (GetParam()) {
    case CloseBy::CtrlC: EXPECT_EQ(status, 128 + SIGINT); break;
    case CloseBy::Terminate: EXPECT_EQ(status, 128 + SIGTERM); break;
    case CloseBy::HangUp: EXPECT_EQ(status, 128 + SIGHUP); break;
    case CloseBy::DisplayLost: {
      EXPECT_EQ(status, 1);
      const std::string errors = ReadWholeFile(Path("err.txt"));
      ASSERT_EQ(Lines(errors).size(), 1u) << errors;
      EXPECT_NE(errors.find("display"), std::string::npos) << errors;
      break;
    }
    default:
      // Closed by the user: the program's own ending, farewell included.
      EXPECT_EQ(status, 0);
      EXPECT_EQ(lines.back(), kFarewell);
  }
  // Both files hold what was shown up to the end: the PNG the last picture, the GIF all of them.
  const std::optional<RgbPicture> last = ReadPng(Path("last.png"));
  const GifMovie shown = ReadGif(Path("shown.gif"));
  ASSERT_TRUE(last);
  ASSERT_TRUE(shown.ok) << shown.error;
  EXPECT_GT(shown.frameCount, 2);
  // At once: the run ended in the middle of the movie, not after the rest of it (half a minute),
  // which the picture after Return and one picture a step of the movie would make.
  EXPECT_LT(shown.frameCount, 1 + kMovieFrames);
  EXPECT_TRUE(shown.last == *last);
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
  ChildOptions options;
  // No DISPLAY, and X11 alone, so that no other kind of display (the console's) stands in.
  options.environment = {"DISPLAY", "SDL_VIDEODRIVER=x11"};
  const ProcessRun run = RunVeltor({"--display=window"}, options);
  EXPECT_EQ(run.exitStatus, 2);
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot open a window: "), std::string::npos) << lines[0];
}

// The environment of a run on this X display, and on no other kind.
ChildOptions OnDisplay(const std::string& display) {
  ChildOptions options;
  options.environment = {"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  return options;
}

TEST(WindowWithoutDisplayTest, ADisplayThatCannotBeOpenedIsNamedWithTheReasonInOneLine) {
  // A display number that no server has: there is no socket of its number.
  int number = 6000;
  while (access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0) ++number;
  const std::string absent = ":" + std::to_string(number);
  const std::string noServer =
      "no X server runs there (there is no /tmp/.X11-unix/X" + std::to_string(number) + ")";
  struct Case {
    std::string display;
    std::string reason;
  };
  const Case cases[] = {
      {absent, noServer},
      {absent + ".0", noServer},
      {"no:such:display", "the display's name cannot be read"},
  };
  for (const Case& c : cases) {
    const ProcessRun run = RunVeltor({"--display=window"}, OnDisplay(c.display));
    EXPECT_EQ(run.exitStatus, 2) << c.display;
    EXPECT_EQ(run.out, "") << c.display;
    EXPECT_EQ(run.err,
              "veltor: cannot open a window on display " + c.display + ": " + c.reason + "\n");
  }
}

// The server's own reason, which Xlib and libxcb write to standard error by themselves, is part
// of the one line, once; a window only tried (without --display) leaves nothing of it.
TEST(WindowWithoutDisplayTest, AServerThatRefusesTheConnectionIsQuotedOnceInTheLine) {
  for (const char* tool : {"Xvfb", "xauth"}) {
    if (!FindProgram(tool).empty()) continue;
    if (std::getenv("CI") != nullptr) FAIL() << tool << " is missing";
    GTEST_SKIP() << tool << " is not installed";
  }
  ScratchFolder folder;
  // The server takes only the clients that show this cookie.
  const std::string cookie = "00112233445566778899aabbccddeeff";
  const ProcessRun serverAuth =
      RunProcess({"xauth", "-q", "-f", folder.Path("server"), "add", ":0", ".", cookie});
  ASSERT_EQ(serverAuth.exitStatus, 0) << serverAuth.err;
  XvfbServer xvfb;
  std::string error;
  ASSERT_TRUE(xvfb.Start(640, 480, error, {"-auth", folder.Path("server")})) << error;

  ChildOptions refused = OnDisplay(xvfb.Display());
  refused.environment.push_back("XAUTHORITY=" + folder.Path("none"));
  const ProcessRun asked = RunVeltor({"--display=window"}, refused);
  EXPECT_EQ(asked.exitStatus, 2);
  const std::string said = "veltor: cannot open a window on display " + xvfb.Display() +
                           ": the X server refused the connection: ";
  EXPECT_EQ(asked.err.rfind(said, 0), 0u) << asked.err;
  EXPECT_NE(asked.err.find("uthoriz"), std::string::npos) << asked.err;
  EXPECT_EQ(Lines(asked.err).size(), 1u) << asked.err;

  const ProcessRun tried = RunVeltor({}, refused);
  EXPECT_EQ(tried.exitStatus, 2);
  EXPECT_EQ(Lines(tried.err).size(), 1u) << tried.err;
  EXPECT_NE(tried.err.find("no display found"), std::string::npos) << tried.err;

  // With the cookie, the server is reached: a screen it does not have is what is wrong.
  const ProcessRun clientAuth =
      RunProcess({"xauth", "-q", "-f", folder.Path("client"), "add", xvfb.Display(), ".", cookie});
  ASSERT_EQ(clientAuth.exitStatus, 0) << clientAuth.err;
  ChildOptions allowed = OnDisplay(xvfb.Display() + ".3");
  allowed.environment.push_back("XAUTHORITY=" + folder.Path("client"));
  const ProcessRun run = RunVeltor({"--display=window"}, allowed);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.err, "veltor: cannot open a window on display " + xvfb.Display() +
                         ".3: the X server there has no screen 3\n");
}

}  // namespace
