// The fixture of the window's end-to-end tests: a private Xvfb display of the test's own (the
// test skipped when its tools are missing, failed when they are missing under CI), the real
// program started on it and its window found, screenshots taken until one shows what is wanted,
// and the headless pictures of the same keys to compare them with.
// A GoogleTest fixture, which the support library cannot hold (the benchmarks link it, and no
// GoogleTest): so it is all in this header.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/png_file.h"
#include "support/rgb_picture.h"
#include "support/test_files.h"
#include "support/x_session.h"

class WindowSession : public ::testing::Test {
 protected:
  // How long anything may take before the test gives up.
  static constexpr std::chrono::milliseconds kPatience{20000};

  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!FindProgram(tool).empty()) continue;
      // CI installs them: there a missing tool is a fault, not a reason to skip.
      if (std::getenv("CI") != nullptr) FAIL() << tool << " is missing";
      GTEST_SKIP() << tool << " is not installed";
    }
    std::string error;
    ASSERT_TRUE(xvfb_.Start(1280, 1024, error)) << error;
  }

  void TearDown() override { viewer_.Kill(); }

  std::string Path(const std::string& name) const { return folder_.Path(name); }

  // Starts the program on the display, its standard output in out.txt and its standard error in
  // err.txt, and finds its window.
  void StartViewer(const std::vector<std::string>& options) {
    std::vector<std::string> argv = {VELTOR_BINARY};
    argv.insert(argv.end(), options.begin(), options.end());
    // In a sanitizer build, the leak check stays off: the system's D-Bus library, which SDL
    // loads for input methods, keeps memory to the end of the run.
    ChildOptions child;
    child.output = Path("out.txt");
    child.error = Path("err.txt");
    child.environment = {xvfb_.DisplayVariable(), "ASAN_OPTIONS=detect_leaks=0"};
    ASSERT_TRUE(viewer_.Start(argv, child));
    window_ = xvfb_.FindWindow("VELTOR", kPatience);
    ASSERT_NE(window_, 0u) << "no window named VELTOR; standard error: "
                           << ReadWholeFile(Path("err.txt"));
  }

  // The last picture of the headless run of the keys; empty when the run failed.
  RgbPicture HeadlessPicture(const std::string& keys, const std::string& option = "") {
    const std::string png = Path("headless.png");
    std::vector<std::string> arguments = {"--keys=" + keys, "--png=" + png};
    if (!option.empty()) arguments.push_back(option);
    const ProcessRun run = RunVeltor(arguments, Headless());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::optional<RgbPicture> picture = ReadPng(png);
    EXPECT_TRUE(picture.has_value());
    return picture.value_or(RgbPicture{});
  }
  // A child's options for a headless run: no display.
  static ChildOptions Headless() {
    ChildOptions options;
    options.environment = {"DISPLAY"};
    return options;
  }

  // Screenshots until one satisfies `wanted` or the patience runs out; the last one taken.
  RgbPicture AwaitScreen(const std::function<bool(const RgbPicture&)>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    RgbPicture shot;
    do {
      if (auto taken = xvfb_.Screenshot(window_)) shot = std::move(*taken);
      if (shot.width > 0 && wanted(shot)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return shot;
  }

  // Focuses the window and types the keys (xdotool key names).
  bool Type(const std::vector<std::string>& keys) { return xvfb_.TypeKeys(window_, keys); }

  XvfbServer xvfb_;
  ScratchFolder folder_;
  ChildProcess viewer_;
  unsigned long window_ = 0;
};
