// The real binary in a real terminal: tmux runs a shell in a pane of its own server, types keys
// into it and reads the screen back. The pictures are checked against the headless run's PNG.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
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
RgbPicture HeadlessPicture(const std::string& keys, const ScratchFolder& folder,
                           const std::string& option = "") {
  const std::string png = folder.Path("headless.png");
  std::vector<std::string> arguments = {"--keys=" + keys, "--png=" + png};
  if (!option.empty()) arguments.push_back(option);
  if (RunVeltor(arguments).exitStatus != 0) return {};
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

TEST_F(TerminalEndToEndTest, BackspaceTakesBackAKeyAndEscStopsTheMovie) {
  const std::string square = ExpectedScreen(HeadlessPicture("{Enter}", folder_));
  const std::string turned = ExpectedScreen(HeadlessPicture("{Enter}1", folder_));
  const std::string twice = ExpectedScreen(HeadlessPicture("{Enter}12", folder_));
  ASSERT_NE(turned, twice);
  ASSERT_NE(turned, ExpectedScreen(HeadlessPicture("{Enter}1M", folder_)));
  StartVeltor();
  tmux_.Press("Enter");
  tmux_.Type("12");
  ASSERT_TRUE(tmux_.WaitForScreen(twice, kPatience)) << tmux_.Last();
  tmux_.Press("BSpace");
  EXPECT_TRUE(tmux_.WaitForScreen(turned, kPatience)) << "Backspace did not take back the 2:\n"
                                                      << tmux_.Last();
  tmux_.Type("m");
  ASSERT_TRUE(tmux_.WaitFor(
      [&](const std::string& screen) { return HasBraille(screen) && screen != turned; }, kPatience))
      << "the movie does not play";
  tmux_.Press("Escape");
  // The picture the movie ends on is another.
  EXPECT_TRUE(tmux_.WaitForScreen(turned, kPatience))
      << "Esc did not go back to the picture before M:\n"
      << tmux_.Last();
  tmux_.Press("C-h");
  EXPECT_TRUE(tmux_.WaitForScreen(square, kPatience)) << tmux_.Last();
  tmux_.Type("q");
  EXPECT_TRUE(tmux_.WaitForScreen(userScreen_ + "\nThanks for using VELTOR\n$", kPatience))
      << tmux_.Last();
  ExpectRunEndedWith(0);
}

TEST_F(TerminalEndToEndTest, PastedTextIsNoKeys) {
  // A passage of the README pasted into the picture: typed as keys, it would turn the scene,
  // start the movie and quit.
  const std::string turned = ExpectedScreen(HeadlessPicture("{Enter}12", folder_));
  StartVeltor();
  tmux_.Press("Enter");
  tmux_.Type("1");
  tmux_.Paste(
      "| M | the movie: eleven runs of 179 steps from the current position |\n| Q | quit |\n");
  tmux_.Type("2");
  EXPECT_TRUE(tmux_.WaitForScreen(turned, kPatience)) << "expected\n"
                                                      << turned << "\nshown\n"
                                                      << tmux_.Last();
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

TEST_F(TerminalEndToEndTest, EachImageOfThePairKeepsMostOfItsCellsInItsColour) {
  // The binocular pair, flat and in perspective: the second image (red) runs close beside the
  // main image (blue) and through its cells, with the axes (cyan) among them. A cell takes the
  // colour of most of its dots (a colour's dots: those whose blocks hold a pixel of it); where
  // colours have as many, the cells take them in turn from the axes' over the second image's
  // over the main one's. So each image keeps most of the cells where it has the most dots, where
  // before the second image took every cell it had a dot in.
  struct Ink {
    const char* name;
    Rgb colour;
    int sgr;  // the terminal colour it is written in
  };
  // In the order of those shown first.
  const Ink inks[] = {{"the axes", {0, 0xAA, 0xAA}, 36},
                      {"the second image", {0xAA, 0, 0}, 31},
                      {"the main image", {0, 0, 0xAA}, 34}};
  // A large terminal, 250 x 70: the 70 rows are 280 dots high, so the picture is 373 dots wide,
  // 187 cells, centred in the 250 columns.
  constexpr int kWide = 250;
  constexpr int kHigh = 70;
  constexpr BrailleFit fit{187, 70, 31, 0};
  tmux_.Tmux({"resize-window", "-t", TmuxSession::kName, "-x", std::to_string(kWide), "-y",
              std::to_string(kHigh)});
  StartVeltor();
  tmux_.Press("Enter");
  std::string typed;
  for (const std::string keys : {"B", "P"}) {
    typed += keys;
    SCOPED_TRACE("after " + typed);
    const RgbPicture picture = HeadlessPicture("{Enter}" + typed, folder_);
    ASSERT_FALSE(picture.pixels.empty());
    // Each ink's dots in each cell, and the ink each cell must take.
    std::vector<std::vector<int>> masks;
    for (const Ink& ink : inks) {
      masks.push_back(CellMasks(picture, fit, [&](Rgb p) { return p == ink.colour; }));
    }
    std::vector<std::vector<std::size_t>> mostDots;  // the inks with the most dots, by cell
    std::map<std::pair<int, int>, int> wanted;
    for (int cell = 0; cell < fit.columns * fit.rows; ++cell) {
      int most = 0;
      std::vector<std::size_t> tied;
      for (std::size_t i = 0; i < std::size(inks); ++i) {
        const int dots =
            std::popcount(static_cast<unsigned>(masks[i][static_cast<std::size_t>(cell)]));
        if (dots > most) most = dots, tied.clear();
        if (dots == most && dots > 0) tied.push_back(i);
      }
      if (!tied.empty()) {
        const int row = cell / fit.columns;
        const int column = cell % fit.columns;
        wanted[{fit.top + row, fit.left + column}] =
            inks[tied[static_cast<std::size_t>(row + column) % tied.size()]].sgr;
      }
      mostDots.push_back(tied);
    }

    tmux_.Type(keys);
    ASSERT_TRUE(tmux_.WaitForScreen(ExpectedScreen(picture, fit, kHigh), kPatience))
        << tmux_.Last();
    const std::map<std::pair<int, int>, int> shown =
        BrailleInks(tmux_.Tmux({"capture-pane", "-e", "-p", "-t", TmuxSession::kName}).out);
    EXPECT_EQ(shown, wanted);
    // The share of the cells where an ink has the most dots (or as many as another) shown in it.
    for (std::size_t i = 0; i < std::size(inks); ++i) {
      SCOPED_TRACE(inks[i].name);
      int cells = 0;
      int kept = 0;
      for (int cell = 0; cell < fit.columns * fit.rows; ++cell) {
        if (std::ranges::find(mostDots[static_cast<std::size_t>(cell)], i) ==
            mostDots[static_cast<std::size_t>(cell)].end()) {
          continue;
        }
        ++cells;
        const auto found =
            shown.find({fit.top + cell / fit.columns, fit.left + cell % fit.columns});
        kept += found != shown.end() && found->second == inks[i].sgr ? 1 : 0;
      }
      ASSERT_GT(cells, 20);
      EXPECT_GE(kept, 0.7 * cells) << kept << " of its " << cells << " cells in its colour";
    }
  }
  tmux_.Type("q");
  ExpectRunEndedWith(0);
}

// F4 shows the next object at its starting position, the zoom kept: the 5-cell after the cross,
// then the tesseract, as the headless pictures of the same keys with those objects; a rotation
// then turns the tesseract.
TEST_F(TerminalEndToEndTest, F4ShowsTheNextObjectAtItsStart) {
  const std::string fiveCell =
      ExpectedScreen(HeadlessPicture("{Enter}Z", folder_, "--object=5-cell"));
  const std::string tesseract =
      ExpectedScreen(HeadlessPicture("{Enter}Z", folder_, "--object=tesseract"));
  const std::string turned =
      ExpectedScreen(HeadlessPicture("{Enter}Z3", folder_, "--object=tesseract"));
  ASSERT_NE(fiveCell, tesseract);
  StartVeltor();
  tmux_.Press("Enter");
  tmux_.Type("z12");
  tmux_.Press("F4");
  EXPECT_TRUE(tmux_.WaitForScreen(fiveCell, kPatience)) << "expected\n"
                                                        << fiveCell << "\nshown\n"
                                                        << tmux_.Last();
  tmux_.Press("F4");
  EXPECT_TRUE(tmux_.WaitForScreen(tesseract, kPatience)) << "expected\n"
                                                         << tesseract << "\nshown\n"
                                                         << tmux_.Last();
  tmux_.Type("3");
  EXPECT_TRUE(tmux_.WaitForScreen(turned, kPatience)) << "expected\n"
                                                      << turned << "\nshown\n"
                                                      << tmux_.Last();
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

// A terminal that cannot move its cursor (TERM dumb, empty or not set, as in an editor's shell
// buffer) gets one line on standard error and exit status 2, and not one byte on the terminal;
// whether the terminal was asked for or chosen as the only display.
TEST(TerminalDisplayTest, ATerminalThatCannotMoveItsCursorIsRefusedWithOneLine) {
  int terminal = -1;
  int program = -1;
  termios raw{};
  cfmakeraw(&raw);
  ASSERT_EQ(openpty(&terminal, &program, nullptr, &raw, nullptr), 0);
  const std::string device = ttyname(program);
  ScratchFolder folder;
  struct Case {
    const char* name;
    std::string term;  // the environment's change
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"TERM=dumb", "TERM=dumb", {"--display=terminal"}},
      {"TERM empty", "TERM=", {"--display=terminal"}},
      {"TERM not set", "TERM", {"--display=terminal"}},
      {"TERM=dumb and no window to open", "TERM=dumb", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildOptions options;
    options.input = device;
    options.output = device;
    options.error = folder.Path("error");
    options.environment = {c.term, "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::string> argv = {VELTOR_BINARY};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    ChildProcess veltor;
    ASSERT_TRUE(veltor.Start(argv, options));
    EXPECT_EQ(veltor.Wait(), 2);
    const std::string error = ReadWholeFile(folder.Path("error"));
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_NE(error.find("cannot move its cursor"), std::string::npos) << error;
    std::string written;
    char bytes[256];
    for (pollfd readable{terminal, POLLIN, 0}; poll(&readable, 1, 0) > 0;) {
      const ssize_t count = read(terminal, bytes, sizeof bytes);
      if (count <= 0) break;
      written.append(bytes, static_cast<std::size_t>(count));
    }
    EXPECT_EQ(written, "");
  }
  close(program);
  close(terminal);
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
