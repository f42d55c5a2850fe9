// The real binary in a real terminal: tmux runs a shell in a pane of its own server, types keys
// into it and reads the screen back. The pictures are checked against the headless run's PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/gif_file.h"
#include "support/png_file.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 100;
constexpr int kRows = 30;

// Where the 4:3 picture stands on that terminal, in cells: the 30 rows are 120 dots high, so the
// picture is 160 dots wide, 80 cells, centred in the 100 columns.
struct Fit {
  int columns, rows, left, top;
};
constexpr Fit kFit{80, 30, 10, 0};

// How long the terminal may take to show something before the test gives up.
constexpr std::chrono::seconds kPatience{60};

std::string TrimEnd(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  return text;
}

bool HasBraille(const std::string& screen) {
  return screen.find("\xe2\xa0") != std::string::npos ||
         screen.find("\xe2\xa1") != std::string::npos ||
         screen.find("\xe2\xa2") != std::string::npos ||
         screen.find("\xe2\xa3") != std::string::npos;
}

// The headless picture after the keys, read back from its PNG; empty when the run failed.
RgbPicture HeadlessPicture(const std::string& keys, const ScratchFolder& folder) {
  const std::string png = folder.Path("headless.png");
  if (RunVeltor({"--keys=" + keys, "--png=" + png}).exitStatus != 0) return {};
  return ReadPng(png).value_or(RgbPicture{});
}

// The braille character of a dot mask, from the Unicode braille block's layout: U+2800 plus the
// mask, three bytes in UTF-8.
std::string BrailleCharacter(int mask) {
  const int code = 0x2800 + mask;
  return {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

// What the terminal must show for the picture: the picture in the cells of kFit, each cell 2 x 4
// dots, each dot lit when any pixel of its block of the picture is lit. A dot's block is its share
// of the picture's columns and rows, the picture divided evenly among the dots; the dots are
// numbered in the braille block's order, 1 2 3 down the left and 4 5 6 down the right, 7 and 8
// below them.
std::string ExpectedScreen(const RgbPicture& picture) {
  const Fit fit = kFit;
  const int dotColumns = 2 * fit.columns, dotRows = 4 * fit.rows;
  const auto lit = [&](int dotX, int dotY) {
    const int x0 = dotX * picture.width / dotColumns;
    const int x1 = std::max(x0 + 1, (dotX + 1) * picture.width / dotColumns);
    const int y0 = dotY * picture.height / dotRows;
    const int y1 = std::max(y0 + 1, (dotY + 1) * picture.height / dotRows);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (Lit(picture.At(x, y))) return true;
      }
    }
    return false;
  };
  constexpr int kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  std::string screen;
  for (int row = 0; row < kRows; ++row) {
    std::string line;
    if (row >= fit.top && row < fit.top + fit.rows) {
      line.assign(static_cast<std::size_t>(fit.left), ' ');
      for (int column = 0; column < fit.columns; ++column) {
        int mask = 0;
        for (int dy = 0; dy < 4; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            if (lit(2 * column + dx, 4 * (row - fit.top) + dy)) mask |= kDotBit[dy][dx];
          }
        }
        line += mask == 0 ? std::string(" ") : BrailleCharacter(mask);
      }
    }
    screen += TrimEnd(line) + "\n";
  }
  return TrimEnd(screen);
}

// The braille cells' bounding box on a captured screen, in cells.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Box BrailleBox(const std::string& screen) {
  Box box;
  std::istringstream lines(screen);
  std::string line;
  for (int row = 0; std::getline(lines, line); ++row) {
    int column = 0;
    for (std::size_t i = 0; i < line.size(); ++column) {
      const bool braille =
          line.compare(i, 2, "\xe2\xa0") == 0 || line.compare(i, 2, "\xe2\xa1") == 0 ||
          line.compare(i, 2, "\xe2\xa2") == 0 || line.compare(i, 2, "\xe2\xa3") == 0;
      if (braille && line.compare(i, 3, "\xe2\xa0\x80") != 0) {
        box.left = std::min(box.left, column);
        box.right = std::max(box.right, column);
        box.top = std::min(box.top, row);
        box.bottom = std::max(box.bottom, row);
      }
      i += braille ? 3 : 1;
    }
  }
  return box;
}

// A tmux server of its own with one shell in a kColumns x kRows pane.
class TerminalEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindProgram("tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    socket_ = "veltor-test-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(Tmux({"-f", "/dev/null", "new-session", "-d", "-s", "veltor", "-x",
                    std::to_string(kColumns), "-y", std::to_string(kRows),
                    "env -i PATH=/usr/bin:/bin TERM=screen LANG=C.UTF-8 PS1='$ ' sh"})
                  .exitStatus,
              0)
        << "tmux cannot start";
    ASSERT_TRUE(WaitFor([](const std::string& screen) {
      return screen.find('$') != std::string::npos;
    })) << "no shell prompt";
  }

  void TearDown() override {
    if (!socket_.empty()) Tmux({"kill-server"});
  }

  // Runs tmux on the test's own server.
  ProcessRun Tmux(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv = {"tmux", "-u", "-L", socket_};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProcess(argv);
  }
  void Type(const std::string& text) { Tmux({"send-keys", "-t", "veltor", "-l", text}); }
  void Press(const std::string& key) { Tmux({"send-keys", "-t", "veltor", key}); }
  std::string Screen() { return TrimEnd(Tmux({"capture-pane", "-p", "-t", "veltor"}).out); }

  // Polls the screen until the condition holds; false when it never does.
  bool WaitFor(const std::function<bool(const std::string&)>& condition) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end) {
      last_ = Screen();
      if (condition(last_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool WaitForScreen(const std::string& expected) {
    return WaitFor([&expected](const std::string& screen) { return screen == expected; });
  }
  bool WaitForFile(const fs::path& path) {
    return WaitFor(
        [&path](const std::string&) { return fs::exists(path) && fs::file_size(path) > 0; });
  }

  // Starts veltor in the shell; its exit status goes to `status`, and the terminal's settings
  // before and after to `before` and `after`.
  void StartVeltor(const std::string& options = "") {
    Type("stty -a > " + (directory_ / "before").string() + "; " + VELTOR_BINARY +
         " --display=terminal " + options + "; echo $? > " + (directory_ / "status").string() +
         "; stty -a > " + (directory_ / "after").string());
    Press("Enter");
    ASSERT_TRUE(WaitFor([](const std::string& screen) {
      return screen.find(" Hit Return to start.") != std::string::npos &&
             screen.find(" VELTOR program by Quillantrex") != std::string::npos;
    })) << "no intro:\n"
        << last_;
  }

  void ExpectRunEndedWith(int status) {
    ASSERT_TRUE(WaitForFile(directory_ / "after")) << last_;
    EXPECT_EQ(std::stoi(ReadWholeFile(directory_ / "status")), status);
    EXPECT_EQ(ReadWholeFile(directory_ / "after"), ReadWholeFile(directory_ / "before"))
        << "the terminal's settings changed";
    const std::string screen = Screen();
    EXPECT_FALSE(HasBraille(screen)) << "not the shell's screen:\n" << screen;
  }

  ScratchFolder folder_;
  const fs::path directory_{folder_.Path()};
  std::string socket_;
  std::string last_;
};

TEST_F(TerminalEndToEndTest, ShowsThePicturesAndQuitsToTheShell) {
  const RgbPicture start = HeadlessPicture("{Enter}", folder_);
  const RgbPicture turned = HeadlessPicture("{Enter}1", folder_);
  ASSERT_FALSE(start.pixels.empty());
  const std::string startScreen = ExpectedScreen(start);
  const std::string turnedScreen = ExpectedScreen(turned);
  ASSERT_NE(startScreen, turnedScreen);

  StartVeltor();
  Press("Enter");
  EXPECT_TRUE(WaitForScreen(startScreen)) << "expected\n" << startScreen << "\nshown\n" << last_;

  // Where the headless picture's lines are, scaled to the picture's cells.
  const Fit fit = kFit;
  int left = start.width, right = -1, top = start.height, bottom = -1;
  for (int y = 0; y < start.height; ++y) {
    for (int x = 0; x < start.width; ++x) {
      if (!Lit(start.At(x, y))) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  const Box box = BrailleBox(last_);
  EXPECT_EQ(box.left, fit.left + left * 2 * fit.columns / start.width / 2);
  EXPECT_EQ(box.right, fit.left + right * 2 * fit.columns / start.width / 2);
  EXPECT_EQ(box.top, fit.top + top * 4 * fit.rows / start.height / 4);
  EXPECT_EQ(box.bottom, fit.top + bottom * 4 * fit.rows / start.height / 4);

  Type("1");
  EXPECT_TRUE(WaitForScreen(turnedScreen)) << "expected\n" << turnedScreen << "\nshown\n" << last_;

  Type("q");
  EXPECT_TRUE(WaitFor([](const std::string& screen) {
    return screen.find(" Hit Return to start.\nThanks for using VELTOR\n") != std::string::npos;
  })) << last_;
  ExpectRunEndedWith(0);
}

TEST_F(TerminalEndToEndTest, CtrlCDuringTheMovieEndsTheRunAndGivesTheTerminalBack) {
  const std::string startScreen = ExpectedScreen(HeadlessPicture("{Enter}", folder_));
  StartVeltor();
  Press("Enter");
  ASSERT_TRUE(WaitForScreen(startScreen)) << last_;
  Type("m");
  ASSERT_TRUE(WaitFor([&startScreen](const std::string& screen) {
    return HasBraille(screen) && screen != startScreen;
  })) << "the movie does not play";
  Press("C-c");
  ExpectRunEndedWith(130);
}

TEST_F(TerminalEndToEndTest, SuspendsWithTheTerminalGivenBackAndResumes) {
  const std::string startScreen = ExpectedScreen(HeadlessPicture("{Enter}", folder_));
  Type(std::string("stty -a > ") + (directory_ / "before").string());
  Press("Enter");
  ASSERT_TRUE(WaitForFile(directory_ / "before"));
  Type(std::string(VELTOR_BINARY) + " --display=terminal");
  Press("Enter");
  ASSERT_TRUE(
      WaitFor([](const std::string& s) { return s.find(" Hit Return") != std::string::npos; }));
  Press("Enter");
  ASSERT_TRUE(WaitForScreen(startScreen)) << last_;

  Press("C-z");
  ASSERT_TRUE(WaitFor([](const std::string& screen) {
    return !HasBraille(screen) && screen.size() >= 2 &&
           screen.compare(screen.size() - 2, 2, "\n$") == 0;
  })) << "no shell prompt after Ctrl-Z:\n"
      << last_;
  Type("stty -a > " + (directory_ / "after").string());
  Press("Enter");
  ASSERT_TRUE(WaitForFile(directory_ / "after"));
  EXPECT_EQ(ReadWholeFile(directory_ / "after"), ReadWholeFile(directory_ / "before"));

  Type("fg");
  Press("Enter");
  EXPECT_TRUE(WaitForScreen(startScreen)) << "the picture does not come back:\n" << last_;
  Type("q");
  EXPECT_TRUE(WaitFor([](const std::string& screen) {
    return screen.find("Thanks for using VELTOR") != std::string::npos;
  })) << last_;
}

TEST_F(TerminalEndToEndTest, EveryWayTheRunEndsGivesTheTerminalBackAndCompleteFiles) {
  struct Case {
    const char* name;
    std::string key;     // pressed to end the run, or empty
    const char* signal;  // sent to end the run, or nullptr
    int status;
  };
  const Case cases[] = {
      {"Q", "q", nullptr, 0},
      {"Ctrl-C", "C-c", nullptr, 130},
      {"end of input", "C-d", nullptr, 0},
      {"SIGTERM", "", "TERM", 143},
      {"SIGHUP", "", "HUP", 129},
  };
  const std::string startScreen = ExpectedScreen(HeadlessPicture("{Enter}", folder_));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* file : {"before", "after", "status", "a.png", "a.gif"}) {
      fs::remove(directory_ / file);
    }
    const std::string png = (directory_ / "a.png").string();
    StartVeltor("--png=" + png + " --gif=" + (directory_ / "a.gif").string());
    Press("Enter");
    ASSERT_TRUE(WaitForScreen(startScreen)) << last_;
    Type("1");
    ASSERT_TRUE(WaitFor([&](const std::string& s) { return HasBraille(s) && s != startScreen; }));
    if (c.signal != nullptr) {
      RunProcess({"pkill", std::string("-") + c.signal, "-f", "--", "--png=" + png});
    } else {
      Press(c.key);
    }
    ExpectRunEndedWith(c.status);
    const std::optional<RgbPicture> picture = ReadPng(png);
    const GifMovie movie = ReadGif((directory_ / "a.gif").string());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(movie.ok) << movie.error;
    EXPECT_EQ(movie.frameCount, 2);
    EXPECT_TRUE(movie.last == *picture);
    Type("clear");
    Press("Enter");
  }
}

TEST(TerminalDisplayTest, NeedsATerminal) {
  const ProcessRun run = RunVeltor({"--display=terminal"});
  const std::string& errors = run.err;
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find("terminal"), std::string::npos) << errors;
}

}  // namespace
