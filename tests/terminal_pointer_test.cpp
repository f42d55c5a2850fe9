// The mouse in a real terminal: tmux runs the binary in a pane of its own server and sends it the
// SGR mouse reports a terminal sends; drags and the wheel must give the pictures of the keys they
// stand for, and mouse reporting must be on while the run lasts and off however it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/braille_screen.h"
#include "support/child_process.h"
#include "support/png_file.h"
#include "support/test_files.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 100;
constexpr int kRows = 30;

// The braille cells the terminal shows for the headless picture after the keys, as tmux's
// capture-pane gives them (characters only: a cell's dots are its pixels that are not black). On
// the 100 x 30 terminal the picture is 80 cells wide, centred.
std::string ExpectedScreen(const std::string& keys) {
  ScratchFolder folder;
  const std::string png = folder.Path("keys.png");
  const ProcessRun run = RunVeltor({"--keys=" + keys, "--png=" + png});
  const std::optional<RgbPicture> picture = ReadPng(png);
  if (run.exitStatus != 0 || !picture) return "no picture for " + keys;
  return ExpectedBrailleScreen(*picture, BrailleFit{80, 30, 10, 0}, kRows);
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

// How long the terminal may take to show something before the test gives up.
constexpr std::chrono::seconds kPatience{15};

// A tmux server of its own with one shell in a kColumns x kRows pane.
class TerminalPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindProgram("tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(tmux_.Start(kColumns, kRows, kPlainShell)) << "tmux cannot start";
    ASSERT_TRUE(tmux_.WaitFor([](const std::string& s) { return s.find('$') != std::string::npos; },
                              kPatience));
    // No core file from the crash signals: their exit status is all that is wanted of them.
    tmux_.Type("ulimit -c 0");
    tmux_.Press("Enter");
  }

  // The pane's mouse modes as tmux keeps them from what the program wrote.
  std::string MouseModes() const {
    return tmux_.Display("button #{mouse_button_flag} sgr #{mouse_sgr_flag}");
  }
  // Whether bracketed paste is on in the pane, as the shell there sees a line pasted into it:
  // with the brackets (which tmux keeps no flag of), or as it was typed. The line is left typed.
  bool ShellGetsBracketedPaste() {
    tmux_.Paste("echo pasted");
    EXPECT_TRUE(tmux_.WaitFor(
        [](const std::string& s) { return s.find("pasted") != std::string::npos; }, kPatience))
        << tmux_.Last();
    return tmux_.Last().find("200~") != std::string::npos;
  }

  // Starts veltor in the shell; with `status`, its exit status goes to the file `status` of the
  // folder (the shell's status after a suspend is not the run's).
  void StartVeltor(bool status = true) {
    fs::remove(folder_.Path("status"));
    tmux_.Type(std::string(VELTOR_BINARY) + " --display=terminal" +
               (status ? "; echo $? > " + folder_.Path("status") : std::string()));
    tmux_.Press("Enter");
    ASSERT_TRUE(tmux_.WaitFor(
        [](const std::string& s) { return s.find(" Hit Return to start.") != std::string::npos; },
        kPatience))
        << tmux_.Last();
  }
  // The exit status once the run is over, or -1.
  int RunStatus() {
    tmux_.WaitFor([this](const std::string&) { return fs::exists(folder_.Path("status")); },
                  kPatience);
    const std::string status = ReadWholeFile(folder_.Path("status"));
    return status.empty() ? -1 : std::stoi(status);
  }
  // The process id of the program the shell runs.
  std::string Viewer() const {
    const std::string shell = tmux_.Display("#{pane_pid}");
    return TrimEnd(RunProcess({"pgrep", "-P", shell}).out);
  }

  ScratchFolder folder_;
  // Declared last: the server is killed before the folder is removed.
  TmuxSession tmux_;
};

const std::string kReporting = "button 1 sgr 1";
const std::string kNotReporting = "button 0 sgr 0";

TEST_F(TerminalPointerTest, DragsAndTheWheelGiveThePicturesOfTheirKeys) {
  // The picture is 80 x 30 cells from column 11 (as ExpectedScreen lays it out): a step is 4/3 of
  // a cell across and half a row up or down.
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
  tmux_.SendBytes(Drag(kLeft, 40, 15, 60, 15) + Report(kWheelUp, 40, 15));
  tmux_.Press("Enter");
  const std::string start = ExpectedScreen("{Enter}");
  ASSERT_TRUE(tmux_.WaitForScreen(start, kPatience)) << "expected\n"
                                                     << start << "\nshown\n"
                                                     << tmux_.Last();
  std::string keys = "{Enter}";
  for (const Gesture& gesture : gestures) {
    SCOPED_TRACE(gesture.name);
    keys += gesture.keys;
    const std::string expected = ExpectedScreen(keys);
    tmux_.SendBytes(gesture.bytes);
    EXPECT_TRUE(tmux_.WaitForScreen(expected, kPatience)) << "expected\n"
                                                          << expected << "\nshown\n"
                                                          << tmux_.Last();
  }
  tmux_.Type("q");
  EXPECT_EQ(RunStatus(), 0);
  EXPECT_EQ(MouseModes(), kNotReporting);
}

TEST_F(TerminalPointerTest, MouseReportingAndBracketedPasteEndWithTheRunHoweverItEnds) {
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
    tmux_.Press("Enter");
    ASSERT_TRUE(tmux_.WaitForScreen(start, kPatience)) << tmux_.Last();
    ASSERT_EQ(MouseModes(), kReporting);
    if (c.key != nullptr) {
      tmux_.Press(c.key);
    } else {
      const std::string viewer = Viewer();
      ASSERT_FALSE(viewer.empty() || viewer.find('\n') != std::string::npos) << viewer;
      ASSERT_EQ(kill(std::stoi(viewer), c.signal), 0);
    }
    EXPECT_EQ(RunStatus(), c.status);
    EXPECT_EQ(MouseModes(), kNotReporting);
    EXPECT_FALSE(ShellGetsBracketedPaste()) << tmux_.Last();
    tmux_.Press("C-u");
    ASSERT_TRUE(tmux_.ClearShellScreen(kPatience)) << tmux_.Last();
  }
}

TEST_F(TerminalPointerTest, ASuspendEndsMouseReportingAndBracketedPasteAndTheResumeTurnsThemOn) {
  const std::string start = ExpectedScreen("{Enter}");
  StartVeltor(false);
  tmux_.Press("Enter");
  ASSERT_TRUE(tmux_.WaitForScreen(start, kPatience)) << tmux_.Last();
  tmux_.Press("C-z");
  ASSERT_TRUE(tmux_.WaitFor(
      [](const std::string& s) { return s.size() >= 2 && s.compare(s.size() - 2, 2, "\n$") == 0; },
      kPatience))
      << "no shell prompt after Ctrl-Z:\n"
      << tmux_.Last();
  EXPECT_EQ(MouseModes(), kNotReporting);
  EXPECT_FALSE(ShellGetsBracketedPaste()) << tmux_.Last();
  tmux_.Press("C-u");
  tmux_.Type("fg");
  tmux_.Press("Enter");
  ASSERT_TRUE(tmux_.WaitForScreen(start, kPatience)) << "the picture does not come back:\n"
                                                     << tmux_.Last();
  EXPECT_EQ(MouseModes(), kReporting);
  // And the pointer works again, and a paste is dropped again.
  tmux_.Paste("MQ");
  const std::string turned = ExpectedScreen("{Enter}66");
  tmux_.SendBytes(Drag(kRight, 40, 15, 43, 15));
  EXPECT_TRUE(tmux_.WaitForScreen(turned, kPatience)) << "expected\n"
                                                      << turned << "\nshown\n"
                                                      << tmux_.Last();
  tmux_.Type("q");
  EXPECT_TRUE(tmux_.WaitFor(
      [](const std::string& s) { return s.find("Thanks for using VELTOR") != std::string::npos; },
      kPatience))
      << tmux_.Last();
  EXPECT_EQ(MouseModes(), kNotReporting);
}

}  // namespace
