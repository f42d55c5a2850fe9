// Test help for running the real program on a private X display: an Xvfb server of the test's
// own, child processes with that display, xdotool, and screenshots of a window read back as RGB.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whether a program is found on PATH.
bool ProgramOnPath(const std::string& name);

// An RGB picture, row by row.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel

  std::uint32_t At(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
    return std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
  }
};

// Reads a PNG file of any kind as RGB; nullopt when it cannot.
std::optional<RgbPicture> ReadPngAsRgb(const std::string& path);

// A child process whose standard output and error go to files.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Starts `argv` with the environment plus DISPLAY (when not empty; without one otherwise) and
  // `extra` ("NAME=value"); false when it cannot.
  bool Start(const std::vector<std::string>& argv, const std::string& display,
             const std::string& outputPath, const std::string& errorPath,
             const std::vector<std::string>& extra = {});
  // Waits for the end up to `timeout`; the exit status, or nullopt if it still runs (or died by
  // a signal, then -signal).
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  bool Running();
  void Kill();
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// An Xvfb server on a free display number, for the life of the object.
class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer();

  // Starts the server with one screen of this size; false (with the reason) when it cannot.
  bool Start(int width, int height, std::string& error);
  // ":N"
  const std::string& Display() const { return display_; }
  // Ends the server, as when the display goes away under its clients.
  void Stop();

  // Runs a program with this display up to `timeout`; its standard output, or nullopt when it
  // failed or took too long.
  std::optional<std::string> Run(
      const std::vector<std::string>& argv,
      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;
  // The id of the first shown window with this exact name, polling up to `timeout`; 0 if none.
  unsigned long FindWindow(const std::string& name, std::chrono::milliseconds timeout) const;
  // The window's contents.
  std::optional<RgbPicture> Screenshot(unsigned long window, const std::string& path) const;
  // Focuses the window and types the keys (xdotool key names).
  bool TypeKeys(unsigned long window, const std::vector<std::string>& keys) const;
  // Asks the window to close, as its title bar's close button does.
  bool SendCloseRequest(unsigned long window) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};
