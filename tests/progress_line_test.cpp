// The progress line of long headless runs: when it is drawn and erased, and the binary on a
// pseudo-terminal (where it shows and is cleared however the run ends) and on a pipe (where it
// never shows).
#include "frontends/progress_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.h"
#include "support/gif_file.h"
#include "support/test_files.h"

namespace {

constexpr const char* kErase = "\r\033[K";

std::string Contents(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fseek(file, 0, SEEK_END);
  return text;
}

struct TerminalRun {
  std::string output;  // everything the binary wrote to the terminal
  int exitStatus = -1;
};

// The progress line without its quiet time: it shows from the start however fast the run is.
constexpr const char* kNoQuietTime = "VELTOR_PROGRESS_QUIET_MS=0";

// Runs the binary with standard error (and input) on a new pseudo-terminal and standard output
// on /dev/null, the progress line without its quiet time. With `signalNumber`, sends it once the
// progress line has shown.
TerminalRun RunOnTerminal(const std::vector<std::string>& arguments, int signalNumber = 0) {
  std::vector<std::string> argv = {VELTOR_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (auto& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  std::string quiet = kNoQuietTime;
  std::vector<char*> environment = {quiet.data()};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::string_view(*variable).rfind("VELTOR_PROGRESS_QUIET_MS=", 0) != 0) {
      environment.push_back(*variable);
    }
  }
  environment.push_back(nullptr);
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execve(VELTOR_BINARY, pointers.data(), environment.data());
    _exit(127);
  }
  TerminalRun run;
  if (pid < 0) return run;
  bool signalled = false;
  char buffer[4096];
  while (true) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EIO once the binary has closed the terminal
    run.output.append(buffer, static_cast<std::size_t>(n));
    if (signalNumber != 0 && !signalled && run.output.find("veltor: key") != std::string::npos) {
      kill(pid, signalNumber);
      signalled = true;
    }
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST(ProgressLine, DrawnAfterASecondAtMostTenTimesASecondAndErased) {
  std::FILE* terminal = std::tmpfile();
  ASSERT_NE(terminal, nullptr);
  const auto start = ProgressLine::Clock::now();
  const auto at = [&](int milliseconds) { return start + std::chrono::milliseconds(milliseconds); };
  ProgressLine line(terminal, start);
  line.Clear();
  line.Update(1, 10, 500, 123456, at(999));
  EXPECT_EQ(Contents(terminal), "");
  EXPECT_FALSE(line.Shown());
  line.Update(2, 10, 900, 234567, at(1000));
  EXPECT_EQ(Contents(terminal),
            std::string(kErase) + "veltor: key 2 of 10, 900 frames recorded, 234567 bytes");
  line.Update(2, 10, 950, 244567, at(1099));
  line.Update(3, 10, 990, 254567, at(1100));
  line.Clear();
  line.Clear();
  line.Update(4, 10, 1000, -1, at(1101));
  EXPECT_EQ(Contents(terminal),
            std::string(kErase) + "veltor: key 2 of 10, 900 frames recorded, 234567 bytes" +
                kErase + "veltor: key 3 of 10, 990 frames recorded, 254567 bytes" + kErase +
                kErase + "veltor: key 4 of 10, 1000 frames shown");
  std::fclose(terminal);
}

TEST(ProgressLine, DrawnOnceTheQuietTimeIsOver) {
  std::FILE* terminal = std::tmpfile();
  ASSERT_NE(terminal, nullptr);
  const auto start = ProgressLine::Clock::now();
  ProgressLine line(terminal, start, std::chrono::milliseconds(250));
  line.Update(1, 3, 10, -1, start + std::chrono::milliseconds(249));
  EXPECT_FALSE(line.Shown());
  line.Update(1, 3, 11, -1, start + std::chrono::milliseconds(250));
  EXPECT_EQ(Contents(terminal), std::string(kErase) + "veltor: key 1 of 3, 11 frames shown");
  ProgressLine atOnce(terminal, start, ProgressLine::Clock::duration::zero());
  atOnce.Update(0, 3, 0, -1, start);
  EXPECT_TRUE(atOnce.Shown());
  std::fclose(terminal);
}

TEST(ProgressLine, OnATerminalItShowsAndIsClearedHoweverTheRunEnds) {
  struct Case {
    std::string script;
    int signalNumber;
    int exitStatus;
  };
  // A hundred movies: far more than can be played before the signal, sent as the line shows.
  const std::string movies(100, 'M');
  const Case cases[] = {
      {"M", 0, 0},         // the end of the script
      {"MQ", 0, 0},        // the quit key
      {"{Enter}1", 0, 0},  // two frames: the line shows however short the run
      {movies, SIGTERM, 128 + SIGTERM},
      {movies, SIGINT, 128 + SIGINT},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    const TerminalRun run =
        RunOnTerminal({"--keys=" + c.script, "--gif=" + folder.Path("a.gif")}, c.signalNumber);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.script;
    EXPECT_NE(run.output.find("\r\033[Kveltor: key "), std::string::npos)
        << c.script << ": " << run.output;
    EXPECT_NE(run.output.find(" frames recorded, "), std::string::npos) << c.script;
    // The last thing written erases the line: the terminal is left as it was.
    EXPECT_TRUE(EndsWith(run.output, kErase))
        << c.script << ": "
        << run.output.substr(run.output.size() - std::min<std::size_t>(80, run.output.size()));
    EXPECT_TRUE(ReadGif(folder.Path("a.gif")).ok) << c.script;
  }
}

TEST(ProgressLine, NothingWhenStandardErrorIsNoTerminal) {
  ScratchFolder folder;
  ChildOptions options;
  options.environment = {kNoQuietTime};
  const ProcessRun run = RunVeltor({"--keys=M", "--gif=" + folder.Path("a.gif")}, options);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
}
