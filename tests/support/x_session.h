// The real program on a private X display: an Xvfb server of the test's own, programs run with
// that display, xdotool, and screenshots of a window read back as RGB.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/rgb_picture.h"
#include "support/test_files.h"

// A window's icon as window managers read it: its first image, and whether all of it is opaque.
struct WindowIcon {
  RgbPicture picture;
  bool opaque = false;
};

// An Xvfb server on a free display number, for the life of the object.
class XvfbServer {
 public:
  // Starts the server with one screen of this size and the extra arguments (such as "-auth",
  // FILE); false (with the reason) when it cannot.
  bool Start(int width, int height, std::string& error,
             const std::vector<std::string>& extraArguments = {});
  // The display's name, ":N", and the environment change that puts a child on it.
  const std::string& Display() const { return display_; }
  std::string DisplayVariable() const { return "DISPLAY=" + display_; }
  // Ends the server, as when the display goes away under its clients.
  void Stop() { server_.Stop(); }

  // Runs a program with this display to its end; its standard output, or nullopt when it failed
  // or hung.
  std::optional<std::string> Run(const std::vector<std::string>& argv) const;
  // The id of the first shown window with this exact name, polling up to `timeout`; 0 if none.
  unsigned long FindWindow(const std::string& name, std::chrono::milliseconds timeout) const;
  // The window's contents.
  std::optional<RgbPicture> Screenshot(unsigned long window) const;
  // Focuses the window and types the keys (xdotool key names).
  bool TypeKeys(unsigned long window, const std::vector<std::string>& keys) const;
  // The window's icon (_NET_WM_ICON); nullopt when it has none.
  std::optional<WindowIcon> Icon(unsigned long window) const;
  // Asks the window to close, as its title bar's close button does.
  bool SendCloseRequest(unsigned long window) const;

 private:
  ScratchFolder folder_;
  ChildProcess server_;
  std::string display_;  // ":N"
};
