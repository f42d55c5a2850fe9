// The mouse in a real terminal: tmux runs the binary in a pane of its own server and sends it the
// SGR mouse reports a terminal sends; drags and the wheel must give the pictures of the keys they
// stand for, and mouse reporting must be on while the run lasts and off however it ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "frontends/terminal/braille_picture.h"
#include "support/png_file.h"
#include "support/child_process.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 100;
constexpr int kRows = 30;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string output;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  const int result = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

std::string TrimEnd(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  return text;
}

// The braille cells the terminal shows for the headless picture after the keys, as tmux's
// capture-pane gives them (characters only: a cell's dots are its pixels that are not black).
std::string ExpectedScreen(const std::string& keys) {
  ScratchFolder folder;
  const std::string png = folder.Path("keys.png");
  const ProcessRun run = RunVeltor({"--keys=" + keys, "--png=" + png});
  const std::optional<RgbPicture> read = ReadPng(png);
  if (run.exitStatus != 0 || !read) return "no picture for " + keys;
  const RgbPicture& picture = *read;
  std::vector<std::uint8_t> lit(picture.pixels.size());
  for (std::size_t i = 0; i < lit.size(); ++i) {
    const Rgb& c = picture.pixels[i];
    lit[i] = Lit(c) ? 1 : 0;
  }
  const PictureFit fit = FitPicture(kColumns, kRows);
  BraillePacker packer;
  packer.Resize(picture.width, picture.height, fit.columns, fit.rows);
  std::vector<BrailleCell> cells(static_cast<std::size_t>(fit.CellCount()));
  packer.Pack(lit.data(), cells);
  std::string screen;
  for (int row = 0; row < kRows; ++row) {
    std::string line;
    if (row >= fit.top && row < fit.top + fit.rows) {
      line.assign(static_cast<std::size_t>(fit.left), ' ');
      for (int column = 0; column < fit.columns; ++column) {
        const BrailleCell cell =
            cells[static_cast<std::size_t>((row - fit.top) * fit.columns + column)];
        if (cell.mask == 0) {
          line += ' ';
        } else {
          const std::array<char, 3> glyph = BrailleUtf8(cell.mask);
          line.append(glyph.data(), glyph.size());
        }
      }
    }
    screen += TrimEnd(line) + "\n";
  }
  return TrimEnd(screen);
}

// An SGR mouse report: button code, cell from 1, and M for a press or drag, m for a release.
std::string Report(int code, int column, int row, char final = 'M') {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
         std::to_string(row) + final;
}
constexpr int kLeft = 0;
constexpr int kRight = 2;
constexpr int kDrag = 32;
constexpr int kWheelUp = 64;
constexpr int kWheelDown = 65;

// A drag from one cell to another with the button, one cell at a time, then the release.
std::string Drag(int button, int column, int row, int toColumn, int toRow) {
  std::string bytes = Report(button, column, row);
  while (column != toColumn || row != toRow) {
    column += (toColumn > column) - (toColumn < column);
    row += (toRow > row) - (toRow < row);
    bytes += Report(button + kDrag, column, row);
  }
  return bytes + Report(button, column, row, 'm');
}

// A tmux server of its own with one shell in a kColumns x kRows pane.
class TerminalPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int status = -1;
    RunCommand("tmux -V 2>/dev/null", &status);
    if (status != 0) GTEST_SKIP() << "tmux is not installed";
    socket_ = "veltor-pointer-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    RunCommand(Tmux() + "-f /dev/null new-session -d -s veltor -x " + std::to_string(kColumns) +
                   " -y " + std::to_string(kRows) + " " +
                   Quoted("env -i PATH=/usr/bin:/bin TERM=screen LANG=C.UTF-8 PS1='$ ' sh"),
               &status);
    ASSERT_EQ(status, 0) << "tmux cannot start";
    ASSERT_TRUE(WaitFor([](const std::string& s) { return s.find('$') != std::string::npos; }));
    // No core file from the crash signals: their exit status is all that is wanted of them.
    Type("ulimit -c 0");
    Press("Enter");
  }

  void TearDown() override {
    if (!socket_.empty()) RunCommand(Tmux() + "kill-server 2>/dev/null");
  }

  std::string Tmux() const { return "tmux -u -L " + socket_ + " "; }
  void Type(const std::string& text) {
    RunCommand(Tmux() + "send-keys -t veltor -l " + Quoted(text));
  }
  void Press(const std::string& key) { RunCommand(Tmux() + "send-keys -t veltor " + key); }
  // Writes the bytes to the pane's input as they stand, as a terminal sends its mouse reports.
  void Send(const std::string& bytes) {
    std::string hex;
    for (char byte : bytes) {
      char two[4];
      std::snprintf(two, sizeof two, " %02x", static_cast<unsigned char>(byte));
      hex += two;
    }
    RunCommand(Tmux() + "send-keys -t veltor -H" + hex);
  }
  std::string Screen() { return TrimEnd(RunCommand(Tmux() + "capture-pane -p -t veltor")); }
  // The pane's mouse modes as tmux keeps them from what the program wrote.
  std::string MouseModes() {
    return TrimEnd(RunCommand(Tmux() + "display -p -t veltor 'button #{mouse_button_flag} sgr "
                                       "#{mouse_sgr_flag}'"));
  }

  bool WaitFor(const std::function<bool(const std::string&)>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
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

  // Starts veltor in the shell; with `status`, its exit status goes to the file `status` of the
  // folder (the shell's status after a suspend is not the run's).
  void StartVeltor(bool status = true) {
    fs::remove(folder_.Path("status"));
    Type(std::string(VELTOR_BINARY) + " --display=terminal" +
         (status ? "; echo $? > " + folder_.Path("status") : std::string()));
    Press("Enter");
    ASSERT_TRUE(WaitFor([](const std::string& s) {
      return s.find(" Hit Return to start.") != std::string::npos;
    })) << last_;
  }
  // The exit status once the run is over, or -1.
  int RunStatus() {
    WaitFor([this](const std::string&) { return fs::exists(folder_.Path("status")); });
    const std::string status = ReadWholeFile(folder_.Path("status"));
    return status.empty() ? -1 : std::stoi(status);
  }
  // The process id of the program the shell runs.
  std::string Viewer() {
    const std::string shell = TrimEnd(RunCommand(Tmux() + "display -p -t veltor '#{pane_pid}'"));
    return TrimEnd(RunCommand("pgrep -P " + shell));
  }

  ScratchFolder folder_;
  std::string socket_;
  std::string last_;
};

const std::string kReporting = "button 1 sgr 1";
const std::string kNotReporting = "button 0 sgr 0";

TEST_F(TerminalPointerTest, DragsAndTheWheelGiveThePicturesOfTheirKeys) {
  // The picture is 80 x 30 cells from column 11: a step is 4/3 of a cell across and half a row
  // up or down.
  ASSERT_EQ(FitPicture(kColumns, kRows), (PictureFit{80, 30, 10, 0}));
  struct Gesture {
    const char* name;
    std::string bytes;
    std::string keys;  // the keys it stands for
  };
  // Straight drags go a cell at a time, however the program keeps pace; a diagonal one, whose
  // keys take turns, jumps in one move.
  const Gesture gestures[] = {
      {"a drag to the right", Drag(kLeft, 40, 15, 45, 15), "222"},
      {"a drag upwards", Drag(kLeft, 40, 15, 40, 13), "1111"},
      {"a diagonal drag to the left and down",
       Report(kLeft, 40, 15) + Report(kLeft + kDrag, 37, 18) + Report(kLeft, 37, 18, 'm'),
       "SASAAAAA"},
      {"a right-button drag to the left", Drag(kRight, 50, 10, 45, 10), "HHH"},
      {"a right-button drag downwards", Drag(kRight, 50, 10, 50, 11), "GG"},
      {"the wheel away from the user, twice, and back once",
       Report(kWheelUp, 60, 20) + Report(kWheelUp, 60, 20) + Report(kWheelDown, 60, 20), "ZZU"},
  };
  StartVeltor();
  EXPECT_EQ(MouseModes(), kReporting);
  // On the intro screen the pointer does nothing.
  Send(Drag(kLeft, 40, 15, 60, 15) + Report(kWheelUp, 40, 15));
  Press("Enter");
  const std::string start = ExpectedScreen("{Enter}");
  ASSERT_TRUE(WaitForScreen(start)) << "expected\n" << start << "\nshown\n" << last_;
  std::string keys = "{Enter}";
  for (const Gesture& gesture : gestures) {
    SCOPED_TRACE(gesture.name);
    keys += gesture.keys;
    const std::string expected = ExpectedScreen(keys);
    Send(gesture.bytes);
    EXPECT_TRUE(WaitForScreen(expected)) << "expected\n" << expected << "\nshown\n" << last_;
  }
  Type("q");
  EXPECT_EQ(RunStatus(), 0);
  EXPECT_EQ(MouseModes(), kNotReporting);
}

TEST_F(TerminalPointerTest, MouseReportingEndsWithTheRunHoweverItEnds) {
  struct Case {
    const char* name;
    const char* key;  // pressed to end the run, or nullptr
    int signal;       // sent to end the run, or 0
    int status;
  };
  const Case cases[] = {
      {"Q", "q", 0, 0},
      {"Ctrl-C", "C-c", 0, 130},
      {"end of input", "C-d", 0, 0},
      {"SIGTERM", nullptr, SIGTERM, 128 + SIGTERM},
      {"SIGHUP", nullptr, SIGHUP, 128 + SIGHUP},
      {"SIGSEGV", nullptr, SIGSEGV, 128 + SIGSEGV},
      {"SIGABRT", nullptr, SIGABRT, 128 + SIGABRT},
  };
  const std::string start = ExpectedScreen("{Enter}");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartVeltor();
    Press("Enter");
    ASSERT_TRUE(WaitForScreen(start)) << last_;
    ASSERT_EQ(MouseModes(), kReporting);
    if (c.key != nullptr) {
      Press(c.key);
    } else {
      const std::string viewer = Viewer();
      ASSERT_FALSE(viewer.empty() || viewer.find('\n') != std::string::npos) << viewer;
      ASSERT_EQ(kill(std::stoi(viewer), c.signal), 0);
    }
    EXPECT_EQ(RunStatus(), c.status);
    EXPECT_EQ(MouseModes(), kNotReporting);
    Type("clear");
    Press("Enter");
  }
}

TEST_F(TerminalPointerTest, ASuspendEndsMouseReportingAndTheResumeTurnsItOnAgain) {
  const std::string start = ExpectedScreen("{Enter}");
  StartVeltor(false);
  Press("Enter");
  ASSERT_TRUE(WaitForScreen(start)) << last_;
  Press("C-z");
  ASSERT_TRUE(WaitFor([](const std::string& s) {
    return s.size() >= 2 && s.compare(s.size() - 2, 2, "\n$") == 0;
  })) << "no shell prompt after Ctrl-Z:\n"
      << last_;
  EXPECT_EQ(MouseModes(), kNotReporting);
  Type("fg");
  Press("Enter");
  ASSERT_TRUE(WaitForScreen(start)) << "the picture does not come back:\n" << last_;
  EXPECT_EQ(MouseModes(), kReporting);
  // And the pointer works again.
  const std::string turned = ExpectedScreen("{Enter}66");
  Send(Drag(kRight, 40, 15, 43, 15));
  EXPECT_TRUE(WaitForScreen(turned)) << "expected\n" << turned << "\nshown\n" << last_;
  Type("q");
  EXPECT_TRUE(WaitFor([](const std::string& s) {
    return s.find("Thanks for using VELTOR") != std::string::npos;
  })) << last_;
  EXPECT_EQ(MouseModes(), kNotReporting);
}

}  // namespace
