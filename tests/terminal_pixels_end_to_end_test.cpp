// The real binary on a private Xvfb display in xterm started as a VT340 (sixel pictures), alone
// and through tmux's passthrough, in mlterm (sixel) and in kitty (its graphics protocol): the
// terminal is asked what it can show, the picture on the screen is the program's page pixel for
// pixel at its scale, and after Q the user's screen is as it was, the picture gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/png_file.h"
#include "support/test_files.h"
#include "support/x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 60s;

// The server repeats no key: on a busy machine xdotool's release of a key can come past the
// repeat's delay, and a repeated B or F3 would undo the step the test takes.
const std::vector<std::string> kNoKeyRepeat = {"-r"};

bool White(Rgb colour) { return colour.r > 0xF0 && colour.g > 0xF0 && colour.b > 0xF0; }

// The box of the pixels that are not xterm's white background.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};
Box NotWhite(const RgbPicture& screen, int fromRow = 0) {
  Box box;
  for (int y = fromRow; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      if (White(screen.At(x, y))) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// The screen's pixels at the box against the page `scale` times its size, each colour within
// one of its 8-bit value (the nearest a sixel percentage gives); the count of those that differ.
int Differences(const RgbPicture& screen, const Box& box, const RgbPicture& page, int scale) {
  int wrong = 0;
  for (int y = 0; y < page.height * scale; ++y) {
    for (int x = 0; x < page.width * scale; ++x) {
      const Rgb shown = screen.At(box.left + x, box.top + y);
      const Rgb wanted = page.At(x / scale, y / scale);
      if (std::abs(shown.r - wanted.r) > 1 || std::abs(shown.g - wanted.g) > 1 ||
          std::abs(shown.b - wanted.b) > 1) {
        ++wrong;
      }
    }
  }
  return wrong;
}

enum class Terminal { Xterm, XtermThroughTmux, Mlterm, Kitty };

struct TerminalCase {
  Terminal terminal;
  const char* name;
  const char* program;
};

constexpr TerminalCase kTerminals[] = {
    {Terminal::Xterm, "Xterm", "xterm"},
    {Terminal::XtermThroughTmux, "XtermThroughTmux", "xterm"},
    {Terminal::Mlterm, "Mlterm", "mlterm"},
    {Terminal::Kitty, "Kitty", "kitty"},
};

class TerminalPixelsEndToEndTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalPixelsEndToEndTest, ThePageIsShownExactlyAndTheUsersScreenStays) {
  const TerminalCase& c = GetParam();
  if (FindProgram(c.program).empty() || FindProgram("Xvfb").empty() ||
      FindProgram("xdotool").empty() || FindProgram("import").empty()) {
    GTEST_SKIP() << c.program << ", Xvfb, xdotool or ImageMagick is not installed";
  }
  const bool throughTmux = c.terminal == Terminal::XtermThroughTmux;
  if (throughTmux && FindProgram("tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder folder;
  // The 640x480 page: its pixels are square, so it is shown at its own size in a terminal too
  // small for twice that (and xterm takes sixel pictures up to 1000x1000).
  const std::string png = folder.Path("headless.png");
  ASSERT_EQ(RunVeltor({"--video-memory=512", "--keys={Enter}", "--png=" + png}).exitStatus, 0);
  const std::optional<RgbPicture> page = ReadPng(png);
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->width, 640);

  XvfbServer display;
  std::string error;
  ASSERT_TRUE(display.Start(1600, 1200, error, kNoKeyRepeat)) << error;
  const std::string status = folder.Path("status");
  const std::string shell =
      "printf 'kept on the screen\\n'; read line; " + std::string(VELTOR_BINARY) +
      " --display=terminal --video-memory=512; echo $? > " + status + "; sleep 600";
  // Each terminal black on white, 130 x 52 cells, with the title the test looks for.
  std::vector<std::string> command;
  switch (c.terminal) {
    case Terminal::Xterm:
    case Terminal::XtermThroughTmux:
      command = {"xterm",     "-ti",        "vt340", "-fa",           "",  "-fn", "fixed",
                 "-geometry", "130x52+0+0", "-T",    "veltor-pixels", "-e"};
      break;
    case Terminal::Mlterm:
      command = {"mlterm", "-g", "130x52+0+0", "-f", "black",         "-b",
                 "white",  "-O", "none",       "-T", "veltor-pixels", "-e"};
      break;
    case Terminal::Kitty:
      command = {"kitty",
                 "--config",
                 "NONE",
                 "-o",
                 "background=white",
                 "-o",
                 "foreground=black",
                 "-o",
                 "initial_window_width=130c",
                 "-o",
                 "initial_window_height=52c",
                 "-o",
                 "remember_window_size=no",
                 "--title",
                 "veltor-pixels"};
      break;
  }
  // tmux of its own, with the passthrough on and no status line.
  const std::string socket = folder.Path("tmux");
  if (throughTmux) {
    const std::string configuration = folder.Path("tmux.conf");
    std::FILE* file = std::fopen(configuration.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("set -g allow-passthrough on\nset -g status off\n", file);
    std::fclose(file);
    command.insert(command.end(),
                   {"tmux", "-S", socket, "-f", configuration, "new-session", shell});
  } else {
    command.insert(command.end(), {"sh", "-c", shell});
  }
  ChildProcess terminal;
  ChildOptions options;
  options.environment = {display.DisplayVariable(), "TMUX",           "LANG=C.UTF-8", "COLORTERM",
                         "KITTY_WINDOW_ID",         "WAYLAND_DISPLAY"};
  ASSERT_TRUE(terminal.Start(command, options));
  struct TmuxServerEnd {
    bool running;
    std::string socket;
    ~TmuxServerEnd() {
      if (running) RunProcess({"tmux", "-S", socket, "kill-server"});
    }
  } tmuxServerEnd{throughTmux, socket};
  const unsigned long window = display.FindWindow("veltor-pixels", kPatience);
  ASSERT_NE(window, 0u) << "no terminal window";

  const auto poll = [&](auto condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::optional<RgbPicture> screen;
    while (std::chrono::steady_clock::now() < deadline) {
      screen = display.Screenshot(window);
      if (screen && condition(*screen)) return screen;
      std::this_thread::sleep_for(100ms);
    }
    return std::optional<RgbPicture>{};
  };
  // What the screen shows when a wait ran out, for the failure's message.
  const auto lastBox = [&] {
    const std::optional<RgbPicture> last = display.Screenshot(window);
    if (!last) return std::string("no screenshot");
    const Box at = NotWhite(*last);
    return std::to_string(at.Width()) + "x" + std::to_string(at.Height()) + " at " +
           std::to_string(at.left) + "," + std::to_string(at.top) + " of " +
           std::to_string(last->width) + "x" + std::to_string(last->height);
  };
  // The user's line on the screen, and the cursor below it.
  // A line and the cursor: not a frame of the terminal's start, before its colours are set.
  const std::optional<RgbPicture> before = poll([](const RgbPicture& s) {
    const Box box = NotWhite(s);
    return box.Width() > 50 && box.Height() < 60;
  });
  ASSERT_TRUE(before.has_value()) << "the shell's text never showed";
  // The upper half of the first row of text: the cursor is a row below it.
  const int firstRowBottom = NotWhite(*before).top + 5;
  ASSERT_LT(firstRowBottom, 40);

  ASSERT_TRUE(display.TypeKeys(window, {"Return"}));
  // The intro, in the terminal's font: text across the screen.
  ASSERT_TRUE(poll([](const RgbPicture& s) { return NotWhite(s).Height() > 100; })) << "no intro";
  ASSERT_TRUE(display.TypeKeys(window, {"Return"}));
  // The page at a whole-number scale: twice its size where the terminal's cells allow it.
  const auto atItsScale = [&](const RgbPicture& s) {
    const Box box = NotWhite(s);
    const int scale = box.Width() / page->width;
    return scale >= 1 && box.Width() == scale * page->width &&
           box.Height() == scale * page->height && Differences(s, box, *page, scale) == 0;
  };
  const std::optional<RgbPicture> shown = poll(atItsScale);
  ASSERT_TRUE(shown.has_value()) << "the picture is " << lastBox() << ", not the page";
  // Centred in the 130 columns, to a cell and the window's border.
  const Box box = NotWhite(*shown);
  EXPECT_NEAR(box.left * 2 + box.Width(), shown->width, 30);

  // The binocular pair, then F3: the two images side by side, two 4:3 screens wide; F3 twice
  // more gives back the two-colour picture of the page's shape.
  const auto shaped = [](double aspect) {
    return [aspect](const RgbPicture& s) {
      const Box at = NotWhite(s);
      return at.Height() > 100 && std::abs(at.Width() - aspect * at.Height()) < 0.03 * at.Width();
    };
  };
  ASSERT_TRUE(display.TypeKeys(window, {"b", "F3"}));
  const std::optional<RgbPicture> pair = poll(shaped(8.0 / 3.0));
  ASSERT_TRUE(pair.has_value()) << "no pair side by side: " << lastBox();
  const Box pairBox = NotWhite(*pair);
  EXPECT_NEAR(pairBox.left * 2 + pairBox.Width(), pair->width, 30);
  ASSERT_TRUE(display.TypeKeys(window, {"F3", "F3"}));
  EXPECT_TRUE(poll(shaped(4.0 / 3.0)).has_value())
      << "the two-colour picture did not come back: " << lastBox();

  ASSERT_TRUE(display.TypeKeys(window, {"q"}));
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!fs::exists(status) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(fs::exists(status)) << "the run did not end";
  EXPECT_EQ(std::stoi(ReadWholeFile(status)), 0);
  // The user's line as it was, the farewell below it, and no picture left.
  const auto sameFirstRow = [&](const RgbPicture& s) {
    if (s.width != before->width || s.height != before->height) return false;
    for (int y = 0; y < firstRowBottom; ++y) {
      for (int x = 0; x < s.width; ++x) {
        if (!(s.At(x, y) == before->At(x, y))) return false;
      }
    }
    return true;
  };
  const std::optional<RgbPicture> after =
      poll([&](const RgbPicture& s) { return NotWhite(s).Height() < 100 && sameFirstRow(s); });
  EXPECT_TRUE(after.has_value()) << "the picture stayed on the screen, or the user's line changed";
  terminal.Kill();
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalPixelsEndToEndTest, ::testing::ValuesIn(kTerminals),
                         [](const ::testing::TestParamInfo<TerminalCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

namespace {

// xterm takes sixel pictures up to its window's size (and 1000 x 1000): after the window grows,
// the picture grows with it, to what a fresh start in the grown window shows.
TEST(TerminalPixelsResizeTest, ThePictureGrowsWithXtermsWindow) {
  if (FindProgram("xterm").empty() || FindProgram("Xvfb").empty() ||
      FindProgram("xdotool").empty() || FindProgram("import").empty()) {
    GTEST_SKIP() << "xterm, Xvfb, xdotool or ImageMagick is not installed";
  }
  ScratchFolder folder;
  const std::string png = folder.Path("headless.png");
  ASSERT_EQ(RunVeltor({"--video-memory=512", "--keys={Enter}", "--png=" + png}).exitStatus, 0);
  const std::optional<RgbPicture> page = ReadPng(png);
  ASSERT_TRUE(page.has_value());

  XvfbServer display;
  std::string error;
  ASSERT_TRUE(display.Start(1600, 1200, error, kNoKeyRepeat)) << error;
  // 100 x 34 cells of 6 x 13 pixels: a text area of 600 x 442, too small for the 640 x 480 page.
  const auto start = [&](ChildProcess& terminal, const std::string& title,
                         const std::string& geometry) {
    ChildOptions options;
    options.environment = {display.DisplayVariable(), "TMUX", "LANG=C.UTF-8", "COLORTERM"};
    return terminal.Start(
        {"xterm", "-ti", "vt340", "-fa", "", "-fn", "fixed", "-geometry", geometry, "-T", title,
         "-e", VELTOR_BINARY, "--display=terminal", "--video-memory=512"},
        options);
  };
  const auto poll = [&](unsigned long window, auto condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::optional<RgbPicture> screen;
    while (std::chrono::steady_clock::now() < deadline) {
      screen = display.Screenshot(window);
      if (screen && condition(*screen)) return screen;
      std::this_thread::sleep_for(100ms);
    }
    return std::optional<RgbPicture>{};
  };
  // The picture, 4:3 and as large as the terminal gives it, once it stays.
  const auto picture = [&](unsigned long window) {
    EXPECT_TRUE(display.TypeKeys(window, {"Return"}));
    std::optional<RgbPicture> last;
    const std::optional<RgbPicture> steady = poll(window, [&](const RgbPicture& s) {
      const Box box = NotWhite(s);
      const bool same = last && NotWhite(*last).Width() == box.Width() &&
                        NotWhite(*last).Height() == box.Height();
      last = s;
      return same && box.Height() > 300 && std::abs(box.Width() * 3 - box.Height() * 4) < 12;
    });
    return steady ? NotWhite(*steady) : Box{};
  };

  // A fresh start in the grown window.
  ChildProcess fresh;
  ASSERT_TRUE(start(fresh, "veltor-fresh", "183x53+0+0"));
  const unsigned long freshWindow = display.FindWindow("veltor-fresh", kPatience);
  ASSERT_NE(freshWindow, 0u);
  ASSERT_TRUE(display.Run({"xdotool", "windowsize", std::to_string(freshWindow), "1100", "700"}));
  ASSERT_TRUE(poll(freshWindow, [](const RgbPicture& s) { return NotWhite(s).Height() > 100; }))
      << "no intro";
  const Box wanted = picture(freshWindow);
  fresh.Kill();
  // The 640 x 480 page at its own size.
  ASSERT_EQ(wanted.Width(), page->width);
  ASSERT_EQ(wanted.Height(), page->height);

  ChildProcess terminal;
  ASSERT_TRUE(start(terminal, "veltor-grown", "100x34+0+0"));
  const unsigned long window = display.FindWindow("veltor-grown", kPatience);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(poll(window, [](const RgbPicture& s) { return NotWhite(s).Height() > 100; }))
      << "no intro";
  const Box small = picture(window);
  EXPECT_LE(small.Width(), 600);
  ASSERT_GT(small.Width(), 500) << "no picture in the small window";

  ASSERT_TRUE(display.Run({"xdotool", "windowsize", std::to_string(window), "1100", "700"}));
  const std::optional<RgbPicture> grown = poll(window, [&](const RgbPicture& s) {
    const Box box = NotWhite(s);
    return box.Width() == wanted.Width() && box.Height() == wanted.Height() &&
           Differences(s, box, *page, 1) == 0;
  });
  if (!grown) {
    const std::optional<RgbPicture> last = display.Screenshot(window);
    ASSERT_TRUE(last.has_value());
    const Box box = NotWhite(*last);
    FAIL() << "the picture is " << box.Width() << "x" << box.Height() << ", not " << wanted.Width()
           << "x" << wanted.Height();
  }
  terminal.Kill();
}

}  // namespace
