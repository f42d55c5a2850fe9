// The real binary in a real terminal: tmux runs a shell in a pane of its own server, types keys
// into it and reads the screen back. The pictures are checked against the headless run's PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/braille_screen.h"
#include "support/child_process.h"
#include "support/gif_file.h"
#include "support/png_file.h"
#include "support/test_files.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 100;
constexpr int kRows = 30;

// On the test's terminal the 30 rows are 120 dots high, so the picture is 160 dots wide, 80
// cells, centred in the 100 columns.
constexpr BrailleFit kFit{80, 30, 10, 0};

// What the test's terminal (or one of `rows` rows) must show for the picture.
std::string ExpectedScreen(const RgbPicture& picture, const BrailleFit& fit = kFit,
                           int rows = kRows) {
  return ExpectedBrailleScreen(picture, fit, rows);
}

// How long the terminal may take to show something before the test gives up.
constexpr std::chrono::seconds kPatience{60};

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

// The foreground colour of every braille cell with a dot on a screen captured with its
// attributes (capture-pane -e), by row and column: the SGR number of the colour (30 to 37, 90 to
// 97), 39 for the default and -1 for a 256-colour or 24-bit one.
std::map<std::pair<int, int>, int> BrailleInks(const std::string& screen) {
  std::map<std::pair<int, int>, int> inks;
  int ink = 39;
  int row = 0;
  int column = 0;
  for (std::size_t i = 0; i < screen.size();) {
    const auto byte = static_cast<unsigned char>(screen[i]);
    if (byte == 0x1b && i + 1 < screen.size() && screen[i + 1] == '[') {
      std::size_t end = i + 2;  // the final byte of the sequence, from @ to ~
      while (end < screen.size() && (screen[end] < '@' || screen[end] > '~')) ++end;
      if (end == screen.size()) break;
      if (screen[end] == 'm') {
        std::istringstream parameters(screen.substr(i + 2, end - i - 2));
        std::vector<int> numbers;
        for (std::string number; std::getline(parameters, number, ';');) {
          numbers.push_back(number.empty() ? 0 : std::stoi(number));
        }
        if (numbers.empty()) numbers.push_back(0);
        for (std::size_t n = 0; n < numbers.size(); ++n) {
          const int p = numbers[n];
          if (p == 0 || p == 39 || (p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
            ink = p == 0 ? 39 : p;
          } else if (p == 38 || p == 48) {
            if (p == 38) ink = -1;
            n += n + 1 < numbers.size() && numbers[n + 1] == 5 ? 2 : 4;
          }
        }
      }
      i = end + 1;
    } else if (byte == '\n') {
      ++row;
      column = 0;
      ++i;
    } else if (byte == 0xe2 && i + 2 < screen.size() &&
               (static_cast<unsigned char>(screen[i + 1]) & 0xFC) == 0xA0) {
      if (screen.compare(i, 3, "\xe2\xa0\x80") != 0) inks[{row, column}] = ink;
      ++column;
      i += 3;
    } else {
      if ((byte & 0xC0) != 0x80) ++column;
      ++i;
    }
  }
  return inks;
}

// A tmux server of its own with one shell in a kColumns x kRows pane.
class TerminalEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindProgram("tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(tmux_.Start(kColumns, kRows, kPlainShell)) << "tmux cannot start";
    ASSERT_TRUE(tmux_.WaitFor(
        [](const std::string& screen) { return screen.find('$') != std::string::npos; }, kPatience))
        << "no shell prompt";
  }

  bool WaitForFile(const fs::path& path) {
    return tmux_.WaitFor(
        [&path](const std::string&) { return fs::exists(path) && fs::file_size(path) > 0; },
        kPatience);
  }

  // Starts veltor in the shell; its exit status goes to `status`, and the terminal's settings
  // before and after to `before` and `after`.
  void StartVeltor(const std::string& options = "") {
    tmux_.Type("stty -a > " + (directory_ / "before").string() + "; " + VELTOR_BINARY +
               " --display=terminal " + options + "; echo $? > " +
               (directory_ / "status").string() + "; stty -a > " + (directory_ / "after").string());
    // The user's screen as veltor finds it: the command line typed, in full (wrapped where it is
    // wider than the pane, as a long build folder's path makes it).
    ASSERT_TRUE(tmux_.WaitFor(
        [this](const std::string& screen) {
          std::string typed = TrimEnd(screen);
          std::erase(typed, '\n');
          return typed.ends_with((directory_ / "after").string());
        },
        kPatience))
        << tmux_.Last();
    userScreen_ = TrimEnd(tmux_.Last());
    tmux_.Press("Enter");
    ASSERT_TRUE(tmux_.WaitFor(
        [](const std::string& screen) {
          return screen.find(" Hit Return to start.") != std::string::npos &&
                 screen.find(" VELTOR program by Quillantrex") != std::string::npos;
        },
        kPatience))
        << "no intro:\n"
        << tmux_.Last();
  }

  void ExpectRunEndedWith(int status) {
    ASSERT_TRUE(WaitForFile(directory_ / "after")) << tmux_.Last();
    EXPECT_EQ(std::stoi(ReadWholeFile(directory_ / "status")), status);
    EXPECT_EQ(ReadWholeFile(directory_ / "after"), ReadWholeFile(directory_ / "before"))
        << "the terminal's settings changed";
    const std::string screen = tmux_.Screen();
    EXPECT_FALSE(HasBraille(screen)) << "not the shell's screen:\n" << screen;
  }

  ScratchFolder folder_;
  const fs::path directory_{folder_.Path()};
  std::string userScreen_;
  // Declared last: the server is killed before the folder is removed.
  TmuxSession tmux_;
};

TEST_F(TerminalEndToEndTest, ShowsThePicturesAndQuitsToTheShell) {
  const RgbPicture start = HeadlessPicture("{Enter}", folder_);
  const RgbPicture turned = HeadlessPicture("{Enter}1", folder_);
  ASSERT_FALSE(start.pixels.empty());
  const std::string startScreen = ExpectedScreen(start);
  const std::string turnedScreen = ExpectedScreen(turned);
  ASSERT_NE(startScreen, turnedScreen);

  StartVeltor();
  tmux_.Press("Enter");
  EXPECT_TRUE(tmux_.WaitForScreen(startScreen, kPatience)) << "expected\n"
                                                           << startScreen << "\nshown\n"
                                                           << tmux_.Last();

  // Where the headless picture's lines are, scaled to the picture's cells.
  const BrailleFit fit = kFit;
  int left = start.width, right = -1, top = start.height, bottom = -1;
  for (int y = 0; y < start.height; ++y) {
    for (int x = 0; x < start.width; ++x) {
      if (!Lit(start.At(x, y))) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  const Box box = BrailleBox(tmux_.Last());
  EXPECT_EQ(box.left, fit.left + left * 2 * fit.columns / start.width / 2);
  EXPECT_EQ(box.right, fit.left + right * 2 * fit.columns / start.width / 2);
  EXPECT_EQ(box.top, fit.top + top * 4 * fit.rows / start.height / 4);
  EXPECT_EQ(box.bottom, fit.top + bottom * 4 * fit.rows / start.height / 4);

  tmux_.Type("1");
  EXPECT_TRUE(tmux_.WaitForScreen(turnedScreen, kPatience)) << "expected\n"
                                                            << turnedScreen << "\nshown\n"
                                                            << tmux_.Last();

  // The run was on the alternate screen: the user's screen is as it was, with the farewell below
  // the command line, and the intro gone with the alternate screen.
  tmux_.Type("q");
  EXPECT_TRUE(tmux_.WaitForScreen(userScreen_ + "\nThanks for using VELTOR\n$", kPatience))
      << "the user's screen was\n"
      << userScreen_ << "\nafter the run\n"
      << tmux_.Last();
  ExpectRunEndedWith(0);
}

TEST_F(TerminalEndToEndTest, AltAndCtrlWithAKeyActOnNothingAndALoneEscStaysEsc) {
  // Alt with a key gives 0 and its Alt code, Ctrl with a letter a control code: each draws one
  // frame and changes nothing. Read as the plain keys, O would hide the axes and 1 turn the scene.
  const std::string wanted = ExpectedScreen(HeadlessPicture("{Enter}b", folder_));
  const std::string asPlainKeys = ExpectedScreen(HeadlessPicture("{Enter}o1b", folder_));
  ASSERT_NE(wanted, asPlainKeys);
  StartVeltor();
  tmux_.Press("Enter");
  tmux_.Press("M-o");
  tmux_.Press("M-1");
  tmux_.Press("C-o");
  tmux_.Type("b");
  ASSERT_TRUE(tmux_.WaitFor([&](const std::string& s) { return s == wanted || s == asPlainKeys; },
                            kPatience))
      << tmux_.Last();
  EXPECT_EQ(tmux_.Last(), wanted) << "Alt+O and Alt+1 acted as O and 1";

  // Esc with a pause after it is the Esc key, and the key after the pause is itself.
  const std::string axesHidden = ExpectedScreen(HeadlessPicture("{Enter}bo", folder_));
  tmux_.Press("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  tmux_.Type("o");
  EXPECT_TRUE(tmux_.WaitForScreen(axesHidden, kPatience)) << tmux_.Last();
  tmux_.Type("q");
  ExpectRunEndedWith(0);
}

TEST_F(TerminalEndToEndTest, CtrlCDuringTheMovieEndsTheRunAndGivesTheTerminalBack) {
  const std::string startScreen = ExpectedScreen(HeadlessPicture("{Enter}", folder_));
  StartVeltor();
  tmux_.Press("Enter");
  ASSERT_TRUE(tmux_.WaitForScreen(startScreen, kPatience)) << tmux_.Last();
  tmux_.Type("m");
  ASSERT_TRUE(tmux_.WaitFor(
      [&startScreen](const std::string& screen) {
        return HasBraille(screen) && screen != startScreen;
      },
      kPatience))
      << "the movie does not play";
  tmux_.Press("C-c");
  ExpectRunEndedWith(130);
  // No farewell: the user's screen is exactly as it was, and the shell's prompt after it.
  EXPECT_TRUE(tmux_.WaitForScreen(userScreen_ + "\n$", kPatience)) << "the user's screen was\n"
                                                                   << userScreen_ << "\nnow\n"
                                                                   << tmux_.Last();
}

TEST_F(TerminalEndToEndTest, SuspendsWithTheTerminalGivenBackAndResumes) {
  const std::string startScreen = ExpectedScreen(HeadlessPicture("{Enter}", folder_));
  tmux_.Type(std::string("stty -a > ") + (directory_ / "before").string());
  tmux_.Press("Enter");
  ASSERT_TRUE(WaitForFile(directory_ / "before"));
  tmux_.Type(std::string(VELTOR_BINARY) + " --display=terminal");
  tmux_.Press("Enter");
  ASSERT_TRUE(tmux_.WaitFor(
      [](const std::string& s) { return s.find(" Hit Return") != std::string::npos; }, kPatience));
  tmux_.Press("Enter");
  ASSERT_TRUE(tmux_.WaitForScreen(startScreen, kPatience)) << tmux_.Last();

  tmux_.Press("C-z");
  ASSERT_TRUE(tmux_.WaitFor(
      [](const std::string& screen) {
        return !HasBraille(screen) && screen.size() >= 2 &&
               screen.compare(screen.size() - 2, 2, "\n$") == 0;
      },
      kPatience))
      << "no shell prompt after Ctrl-Z:\n"
      << tmux_.Last();
  tmux_.Type("stty -a > " + (directory_ / "after").string());
  tmux_.Press("Enter");
  ASSERT_TRUE(WaitForFile(directory_ / "after"));
  EXPECT_EQ(ReadWholeFile(directory_ / "after"), ReadWholeFile(directory_ / "before"));

  tmux_.Type("fg");
  tmux_.Press("Enter");
  EXPECT_TRUE(tmux_.WaitForScreen(startScreen, kPatience)) << "the picture does not come back:\n"
                                                           << tmux_.Last();
  tmux_.Type("q");
  EXPECT_TRUE(tmux_.WaitFor(
      [](const std::string& screen) {
        return screen.find("Thanks for using VELTOR") != std::string::npos;
      },
      kPatience))
      << tmux_.Last();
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
    // Every picture a frame of its own: the two shown.
    StartVeltor("--png=" + png + " --gif=" + (directory_ / "a.gif").string() +
                " --gif-every-picture");
    tmux_.Press("Enter");
    ASSERT_TRUE(tmux_.WaitForScreen(startScreen, kPatience)) << tmux_.Last();
    tmux_.Type("1");
    ASSERT_TRUE(tmux_.WaitFor(
        [&](const std::string& s) { return HasBraille(s) && s != startScreen; }, kPatience));
    if (c.signal != nullptr) {
      RunProcess({"pkill", std::string("-") + c.signal, "-f", "--", "--png=" + png});
    } else {
      tmux_.Press(c.key);
    }
    ExpectRunEndedWith(c.status);
    const std::optional<RgbPicture> picture = ReadPng(png);
    const GifMovie movie = ReadGif((directory_ / "a.gif").string());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(movie.ok) << movie.error;
    EXPECT_EQ(movie.frameCount, 2);
    EXPECT_TRUE(movie.last == *picture);
    ASSERT_TRUE(tmux_.ClearShellScreen(kPatience)) << tmux_.Last();
  }
}

TEST_F(TerminalEndToEndTest, ACrashSignalGivesTheTerminalBackAndEndsWithTheSignal) {
  struct Case {
    const char* name;
    int signal;
  };
  const Case cases[] = {{"SIGSEGV", SIGSEGV}, {"SIGABRT", SIGABRT}};
  const std::string startScreen = ExpectedScreen(HeadlessPicture("{Enter}", folder_));
  // No core file: the signal's exit status is all that is wanted of it.
  tmux_.Type("ulimit -c 0");
  tmux_.Press("Enter");
  const std::string shell = tmux_.Display("#{pane_pid}");
  auto paneState = [&] { return tmux_.Display("alternate #{alternate_on} cursor #{cursor_flag}"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* file : {"before", "after", "status"}) fs::remove(directory_ / file);
    StartVeltor();
    tmux_.Press("Enter");
    ASSERT_TRUE(tmux_.WaitForScreen(startScreen, kPatience)) << tmux_.Last();
    ASSERT_EQ(paneState(), "alternate 1 cursor 0");
    const std::string viewer = TrimEnd(RunProcess({"pgrep", "-P", shell}).out);
    ASSERT_FALSE(viewer.empty() || viewer.find('\n') != std::string::npos) << viewer;
    ASSERT_EQ(kill(std::stoi(viewer), c.signal), 0);
    ExpectRunEndedWith(128 + c.signal);
    EXPECT_EQ(paneState(), "alternate 0 cursor 1");
    ASSERT_TRUE(tmux_.ClearShellScreen(kPatience)) << tmux_.Last();
  }
}

TEST_F(TerminalEndToEndTest, TheAxesAndTheSecondImageKeepTheirColoursInABusyPicture) {
  // The perspective view with the binocular pair: the axes (colour 3, cyan) and the second image
  // (colour 4, red) run through the cells of the main image's lines (colour 1, blue).
  const RgbPicture picture = HeadlessPicture("{Enter}PB", folder_);
  ASSERT_FALSE(picture.pixels.empty());
  // A 120 x 40 terminal: the 40 rows are 160 dots high, so the picture is 214 dots wide, 107
  // cells, centred in the 120 columns.
  constexpr int kWide = 120;
  constexpr int kHigh = 40;
  constexpr BrailleFit fit{107, 40, 6, 0};
  // The terminal's cells that hold a pixel of the colour.
  auto cellsHolding = [&](Rgb colour) {
    const std::vector<int> masks = CellMasks(picture, fit, [&](Rgb p) { return p == colour; });
    std::vector<std::pair<int, int>> holding;
    for (int row = 0; row < fit.rows; ++row) {
      for (int column = 0; column < fit.columns; ++column) {
        if (masks[static_cast<std::size_t>(row * fit.columns + column)] != 0) {
          holding.emplace_back(fit.top + row, fit.left + column);
        }
      }
    }
    return holding;
  };
  const auto axisCells = cellsHolding(Rgb{0, 0xAA, 0xAA});
  const auto secondCells = cellsHolding(Rgb{0xAA, 0, 0});
  ASSERT_GT(axisCells.size(), 20u);
  ASSERT_GT(secondCells.size(), 200u);

  tmux_.Tmux({"resize-window", "-t", TmuxSession::kName, "-x", std::to_string(kWide), "-y",
              std::to_string(kHigh)});
  const std::string expected = ExpectedScreen(picture, fit, kHigh);
  StartVeltor();
  tmux_.Press("Enter");
  tmux_.Type("PB");
  ASSERT_TRUE(tmux_.WaitForScreen(expected, kPatience)) << "expected\n"
                                                        << expected << "\nshown\n"
                                                        << tmux_.Last();
  const std::map<std::pair<int, int>, int> inks =
      BrailleInks(tmux_.Tmux({"capture-pane", "-e", "-p", "-t", TmuxSession::kName}).out);

  int cyan = 0;
  for (const auto& [cell, ink] : inks) cyan += ink == 36 ? 1 : 0;
  EXPECT_EQ(cyan, static_cast<int>(axisCells.size())) << "cells in the axes' colour";
  int axesShown = 0;
  for (const auto& cell : axisCells) {
    const auto found = inks.find(cell);
    axesShown += found != inks.end() && found->second == 36 ? 1 : 0;
  }
  EXPECT_EQ(axesShown, static_cast<int>(axisCells.size())) << "cells of the axes in their colour";
  int secondShown = 0;
  int secondUnderAxes = 0;
  for (const auto& cell : secondCells) {
    const auto found = inks.find(cell);
    ASSERT_NE(found, inks.end()) << "no dot at row " << cell.first << ", column " << cell.second;
    if (found->second == 31) ++secondShown;
    if (found->second == 36) ++secondUnderAxes;
  }
  EXPECT_EQ(secondShown + secondUnderAxes, static_cast<int>(secondCells.size()))
      << "cells of the second image in neither its colour nor the axes'";
  tmux_.Type("q");
  ExpectRunEndedWith(0);
}

TEST(TerminalDisplayTest, NeedsATerminal) {
  const ProcessRun run = RunVeltor({"--display=terminal"});
  const std::string& errors = run.err;
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find("terminal"), std::string::npos) << errors;
}

}  // namespace

// The binocular pair side by side: two 4:3 screens next to each other, 16/3 as many columns as
// rows, in braille as the headless pair's PNG gives it; F3 swaps the halves, then gives back the
// two-colour picture.
TEST_F(TerminalEndToEndTest, ThePairSideBySideAndF3CyclesTheLayouts) {
  const std::string keys = "{Enter}12PB";
  const auto pair = [&](const std::string& layout) {
    const std::string png = folder_.Path(layout + ".png");
    EXPECT_EQ(RunVeltor({"--keys=" + keys, "--binocular=" + layout, "--png=" + png}).exitStatus, 0);
    return ReadPng(png).value_or(RgbPicture{});
  };
  // 100 columns hold 18 rows of the pair: 96 columns, centred.
  constexpr BrailleFit kPairFit{96, 18, 2, 6};
  const std::string crossed = ExpectedScreen(pair("cross-eyed"), kPairFit);
  const std::string parallel = ExpectedScreen(pair("parallel"), kPairFit);
  const std::string colours = ExpectedScreen(HeadlessPicture(keys, folder_));
  ASSERT_NE(crossed, parallel);

  StartVeltor("--binocular=cross-eyed");
  tmux_.Press("Enter");
  tmux_.Type("12pb");
  EXPECT_TRUE(tmux_.WaitForScreen(crossed, kPatience)) << "expected\n"
                                                       << crossed << "\nshown\n"
                                                       << tmux_.Last();
  tmux_.Press("F3");
  EXPECT_TRUE(tmux_.WaitForScreen(parallel, kPatience)) << "expected\n"
                                                        << parallel << "\nshown\n"
                                                        << tmux_.Last();
  tmux_.Press("F3");
  EXPECT_TRUE(tmux_.WaitForScreen(colours, kPatience)) << "expected\n"
                                                       << colours << "\nshown\n"
                                                       << tmux_.Last();
  tmux_.Type("q");
  ExpectRunEndedWith(0);
}
