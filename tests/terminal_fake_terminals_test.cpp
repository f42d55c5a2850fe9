// The real binary on fake terminals (support/fake_terminal.*), whose every received byte the test
// reads: kitty's picture is deleted on every way out of the run, and a sixel terminal with fewer
// colour registers than the modes' sixteen colours gets braille.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "frontends/terminal/kitty_picture.h"
#include "support/child_process.h"
#include "support/fake_terminal.h"
#include "support/test_files.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;

// The run of veltor on the fake terminal, its standard error in the folder.
bool StartOn(FakeTerminal& terminal, ChildProcess& veltor, const ScratchFolder& folder,
             const char* term) {
  ChildOptions options;
  options.input = terminal.ProgramPath();
  options.output = terminal.ProgramPath();
  options.error = folder.Path("error");
  options.environment = {std::string("TERM=") + term, "TMUX", "COLORTERM"};
  return veltor.Start({VELTOR_BINARY, "--display=terminal"}, options);
}

bool Has(const std::string& bytes, const std::string& part) {
  return bytes.find(part) != std::string::npos;
}

// The intro is up, then Return and the first picture.
constexpr const char* kIntro = "Hit Return to start.";

// The run on a fake kitty, past the intro to its first picture.
void StartToFirstKittyPicture(FakeTerminal& terminal, ChildProcess& veltor,
                              const ScratchFolder& folder) {
  ASSERT_TRUE(StartOn(terminal, veltor, folder, "xterm-kitty"));
  ASSERT_TRUE(terminal.WaitFor([](const std::string& s) { return Has(s, kIntro); }, kPatience))
      << ReadWholeFile(folder.Path("error"));
  terminal.Type("\r");
  ASSERT_TRUE(
      terminal.WaitFor([](const std::string& s) { return Has(s, "\x1b_Ga=T,i=1"); }, kPatience))
      << "no kitty picture";
}

// kitty keeps a picture of the alternate screen after the program left it, and shows it again to
// the next program there: it must be deleted, whatever ends the run.
TEST(TerminalFakeTerminalsTest, KittysPictureIsDeletedOnEveryWayOut) {
  // No core file from the crash signals: their exit status is all that is wanted of them.
  const rlimit noCore{0, 0};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
  struct Case {
    const char* name;
    std::string key;  // typed to end the run, or empty
    int signal;       // sent to end the run, or 0
    int status;       // -1: the run is stopped, not ended
  };
  const Case cases[] = {
      {"Q", "q", 0, 0},
      {"Ctrl-C", "\x03", 0, 130},
      {"end of input", "\x04", 0, 0},
      {"SIGTERM", "", SIGTERM, 128 + SIGTERM},
      {"SIGHUP", "", SIGHUP, 128 + SIGHUP},
      {"SIGSEGV", "", SIGSEGV, 128 + SIGSEGV},
      {"SIGABRT", "", SIGABRT, 128 + SIGABRT},
      {"Ctrl-Z", "\x1a", 0, -1},
  };
  const std::string deletion(KittyEncoder::kDelete);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    FakeTerminal terminal(Kitty(), 1ms, 80, 30, 800, 600);
    ChildProcess veltor;
    ASSERT_NO_FATAL_FAILURE(StartToFirstKittyPicture(terminal, veltor, folder));
    // A turn, written into the picture shown.
    terminal.Type("1");
    ASSERT_TRUE(
        terminal.WaitFor([](const std::string& s) { return Has(s, "\x1b_Ga=f,i=1"); }, kPatience))
        << "the picture was not changed";
    ASSERT_FALSE(Has(terminal.Received(), deletion)) << "deleted before the run ended";

    if (c.signal != 0) {
      ASSERT_EQ(kill(veltor.Pid(), c.signal), 0);
    } else {
      terminal.Type(c.key);
    }
    if (c.status >= 0) {
      EXPECT_EQ(veltor.Wait(), c.status);
    }
    // After the last picture's bytes: the deletion, then the main screen.
    const auto deleted = [&](const std::string& s) {
      const std::size_t drawn = std::max(s.rfind("\x1b_Ga=T,i=1"), s.rfind("\x1b_Ga=f,i=1"));
      const std::size_t at = s.rfind(deletion);
      return at != std::string::npos && at > drawn &&
             s.find("\x1b[?1049l", at) != std::string::npos;
    };
    EXPECT_TRUE(terminal.WaitFor(deleted, kPatience)) << "the picture stayed";
    veltor.Kill();
  }
}

// Whether every kitty graphics command from `from` on is whole (no escape before its end) and each
// chunked picture is sent to its last chunk before another command begins; what is wrong if not.
std::string KittyCommandsWrong(const std::string& bytes, std::size_t from) {
  bool chunksOpen = false;
  for (std::size_t at = bytes.find("\x1b_G", from); at != std::string::npos;
       at = bytes.find("\x1b_G", at + 1)) {
    const std::size_t end = bytes.find("\x1b\\", at + 3);
    if (end == std::string::npos) return {};  // still coming
    if (bytes.find('\x1b', at + 1) < end) return "a command cut off at byte " + std::to_string(at);
    const std::size_t semicolon = bytes.find(';', at);
    const std::string keys = bytes.substr(at + 3, std::min(semicolon, end) - at - 3);
    if (chunksOpen && keys != "m=0" && keys != "m=1") {
      return "a command among a picture's chunks at byte " + std::to_string(at);
    }
    chunksOpen = keys.ends_with("m=1");
  }
  return {};
}

// A terminal that reads slowly holds the program's writes: a picture cut off then (by a resize,
// or the next mode) is still sent whole to kitty, which takes every command after an unfinished
// picture as more of it and would show nothing from then on.
TEST(TerminalFakeTerminalsTest, KittyGetsWholeCommandsWhenTheTerminalLagsAndIsResized) {
  ScratchFolder folder;
  FakeTerminal terminal(Kitty(), 1ms, 160, 60, 1600, 1200);
  ChildProcess veltor;
  ASSERT_NO_FATAL_FAILURE(StartToFirstKittyPicture(terminal, veltor, folder));
  const std::size_t firstPicture = terminal.Received().find("\x1b_Ga=T,i=1");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The movie's pictures fill the line while the terminal reads nothing, then it is resized.
    terminal.Hold(true);
    terminal.Type(round == 0 ? "m" : "1111");
    std::this_thread::sleep_for(300ms);
    const int columns = round % 2 == 0 ? 120 : 160;
    terminal.Resize(columns, 45, columns * 10, 900);
    ASSERT_EQ(kill(veltor.Pid(), SIGWINCH), 0);
    std::this_thread::sleep_for(100ms);
    const std::size_t before = terminal.Received().size();
    terminal.Hold(false);
    // A whole picture again after the resize.
    ASSERT_TRUE(terminal.WaitFor(
        [&](const std::string& s) { return s.find("\x1b_Ga=T,i=1", before) != std::string::npos; },
        kPatience))
        << "no picture after the resize";
  }
  terminal.Type("\x1b");
  std::this_thread::sleep_for(200ms);
  terminal.Type("q");
  EXPECT_EQ(veltor.Wait(), 0);
  const std::string wrong = KittyCommandsWrong(terminal.Received(), firstPicture);
  EXPECT_TRUE(wrong.empty()) << wrong;
}

// The modes' sixteen colours need sixteen registers: a terminal of sixel that answers fewer gets
// braille.
TEST(TerminalFakeTerminalsTest, ASixelTerminalWithFewerThanSixteenColourRegistersGetsBraille) {
  struct Case {
    int registers;
    bool sixel;
  };
  const Case cases[] = {{2, false}, {8, false}, {15, false}, {16, true}, {256, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.registers) + " registers");
    ScratchFolder folder;
    FakeAnswers vt340 = Vt340();
    vt340.colourRegisters = "\x1b[?1;0;" + std::to_string(c.registers) + "S";
    FakeTerminal terminal(vt340, 1ms, 120, 45, 720, 585);
    ChildProcess veltor;
    ASSERT_TRUE(StartOn(terminal, veltor, folder, "xterm"));
    ASSERT_TRUE(terminal.WaitFor([](const std::string& s) { return Has(s, kIntro); }, kPatience))
        << ReadWholeFile(folder.Path("error"));
    terminal.Type("\r");
    // A sixel picture (ESC P ... q), or braille characters (U+2800 to U+28FF).
    const auto sixel = [](const std::string& s) {
      const std::size_t at = s.find("\x1bP");
      return at != std::string::npos && s.find('q', at) != std::string::npos;
    };
    const auto braille = [](const std::string& s) {
      return Has(s, "\xe2\xa0") || Has(s, "\xe2\xa1");
    };
    EXPECT_TRUE(terminal.WaitFor(c.sixel ? sixel : braille, kPatience));
    terminal.Type("q");
    EXPECT_EQ(veltor.Wait(), 0);
    const std::string received = terminal.Received();
    EXPECT_EQ(sixel(received), c.sixel);
    EXPECT_EQ(braille(received), !c.sixel);
  }
}

}  // namespace
