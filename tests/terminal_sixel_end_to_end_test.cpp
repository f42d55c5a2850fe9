// The real binary in xterm started as a VT340 (sixel pictures) on a private Xvfb display, alone
// and through tmux's passthrough: the terminal is asked what it can show, the picture on the
// screen is the program's page pixel for pixel at its scale, and after Q the user's screen is as
// it was, the picture gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

// The screen's pixels at the box against the page, each colour within one of its 8-bit value
// (the nearest a sixel percentage gives); the count of those that differ.
int Differences(const RgbPicture& screen, const Box& box, const RgbPicture& page) {
  int wrong = 0;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      const Rgb shown = screen.At(box.left + x, box.top + y);
      const Rgb wanted = page.At(x, y);
      if (std::abs(shown.r - wanted.r) > 1 || std::abs(shown.g - wanted.g) > 1 ||
          std::abs(shown.b - wanted.b) > 1) {
        ++wrong;
      }
    }
  }
  return wrong;
}

class TerminalSixelEndToEndTest : public ::testing::TestWithParam<bool> {};

TEST_P(TerminalSixelEndToEndTest, XtermAsAVt340ShowsThePageExactlyAndTheUsersScreenStays) {
  const bool throughTmux = GetParam();
  if (FindProgram("xterm").empty() || FindProgram("Xvfb").empty() ||
      FindProgram("xdotool").empty() || FindProgram("import").empty()) {
    GTEST_SKIP() << "xterm, Xvfb, xdotool or ImageMagick is not installed";
  }
  if (throughTmux && FindProgram("tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder folder;
  // The 640x480 page: its pixels are square, so it is shown at its own size (xterm takes sixel
  // pictures up to 1000x1000).
  const std::string png = folder.Path("headless.png");
  ASSERT_EQ(RunVeltor({"--video-memory=512", "--keys={Enter}", "--png=" + png}).exitStatus, 0);
  const std::optional<RgbPicture> page = ReadPng(png);
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->width, 640);

  XvfbServer display;
  std::string error;
  ASSERT_TRUE(display.Start(1024, 800, error)) << error;
  const std::string status = folder.Path("status");
  const std::string shell =
      "printf 'kept on the screen\\n'; read line; " + std::string(VELTOR_BINARY) +
      " --display=terminal --video-memory=512; echo $? > " + status + "; sleep 600";
  std::vector<std::string> command = {"xterm",      "-ti", "vt340",        "-fa",
                                      "",           "-fn", "fixed",        "-geometry",
                                      "130x52+0+0", "-T",  "veltor-sixel", "-e"};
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
  ChildProcess xterm;
  ChildOptions options;
  options.environment = {display.DisplayVariable(), "TMUX", "LANG=C.UTF-8", "COLORTERM"};
  ASSERT_TRUE(xterm.Start(command, options));
  struct TmuxServerEnd {
    bool running;
    std::string socket;
    ~TmuxServerEnd() {
      if (running) RunProcess({"tmux", "-S", socket, "kill-server"});
    }
  } tmuxServerEnd{throughTmux, socket};
  const unsigned long window = display.FindWindow("veltor-sixel", kPatience);
  ASSERT_NE(window, 0u) << "no xterm window";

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
  // The user's line on the screen, and the cursor below it.
  const std::optional<RgbPicture> before =
      poll([](const RgbPicture& s) { return NotWhite(s).Width() > 50; });
  ASSERT_TRUE(before.has_value()) << "the shell's text never showed";
  // The first row of cells: xterm's border of 2 pixels and the 13 of the font.
  constexpr int kFirstRowBottom = 15;
  ASSERT_LT(NotWhite(*before).top, kFirstRowBottom);

  ASSERT_TRUE(display.TypeKeys(window, {"Return"}));
  // The intro, in the terminal's font: text across the screen.
  ASSERT_TRUE(poll([](const RgbPicture& s) { return NotWhite(s).Height() > 100; })) << "no intro";
  ASSERT_TRUE(display.TypeKeys(window, {"Return"}));
  const std::optional<RgbPicture> shown = poll([&](const RgbPicture& s) {
    const Box box = NotWhite(s);
    return box.Width() == page->width && box.Height() == page->height &&
           Differences(s, box, *page) == 0;
  });
  if (!shown) {
    const std::optional<RgbPicture> last = display.Screenshot(window);
    ASSERT_TRUE(last.has_value());
    const Box box = NotWhite(*last);
    FAIL() << "the picture is " << box.Width() << "x" << box.Height() << " at " << box.left << ","
           << box.top << ", not the page";
  }
  // Centred in the 130 columns of 6 pixels.
  const Box box = NotWhite(*shown);
  EXPECT_NEAR(box.left * 2 + box.Width(), shown->width, 12);

  ASSERT_TRUE(display.TypeKeys(window, {"q"}));
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!fs::exists(status) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(fs::exists(status)) << "the run did not end";
  EXPECT_EQ(std::stoi(ReadWholeFile(status)), 0);
  // The user's line as it was, the farewell below it, and no picture left.
  const std::optional<RgbPicture> after =
      poll([&](const RgbPicture& s) { return NotWhite(s).Height() < 100; });
  ASSERT_TRUE(after.has_value()) << "the picture stayed on the screen";
  for (int y = 0; y < kFirstRowBottom; ++y) {
    for (int x = 0; x < before->width; ++x) {
      ASSERT_EQ(after->At(x, y), before->At(x, y))
          << "the user's line changed at " << x << "," << y;
    }
  }
  xterm.Kill();
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalSixelEndToEndTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "ThroughTmux" : "Alone";
                         });

}  // namespace
