// The private X display: Xvfb writes the display number it picked to a file, every tool runs as
// a child process with that display, and the close request is an X client message.
#include "support/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>
#include <thread>

#include "support/png_file.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

bool XvfbServer::Start(int width, int height, std::string& error,
                       const std::vector<std::string>& extraArguments) {
  ChildOptions options;
  options.environment = {"DISPLAY"};
  // Must be the descriptor named after -displayfd below: what Xvfb writes there is read back from
  // extraPath.
  options.extraDescriptor = 3;
  options.extraPath = folder_.Path("display");
  const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> argv = {"Xvfb", "-displayfd", "3",   "-screen", "0",
                                   size,   "-nolisten",  "tcp", "-noreset"};
  argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
  if (!server_.Start(argv, options)) {
    error = "cannot start Xvfb";
    return false;
  }
  // The number is written once the server takes connections, ended by a newline.
  const auto deadline = Clock::now() + kHangGuard;
  std::string number;
  // A server that exits early ends the wait at once instead of using up the whole time limit.
  while (Clock::now() < deadline && server_.Running()) {
    number = ReadWholeFile(options.extraPath);
    // The newline marks a complete number: without this check, a read that catches "1" of "12\n"
    // would give the wrong display.
    if (!number.empty() && number.back() == '\n') break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    error = "Xvfb gave no display number";
    server_.Kill();
    return false;
  }
  // Set only on success, so after a failed first start Display() is still empty.
  display_ = ":" + number;
  return true;
}

std::optional<std::string> XvfbServer::Run(const std::vector<std::string>& argv) const {
  ChildOptions options;
  options.environment = {DisplayVariable()};
  const ProcessRun run = RunProcess(argv, options);
  if (run.exitStatus != 0) return std::nullopt;
  return run.out;
}

unsigned long XvfbServer::FindWindow(const std::string& name,
                                     std::chrono::milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    // xdotool fails while no window has the name.
    if (auto found = Run({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"})) {
      // xdotool prints one id per line and strtoul stops at the first non-digit, so "123\n456\n"
      // gives 123. Output without a number gives 0 and the polling goes on.
      const unsigned long id = std::strtoul(found->c_str(), nullptr, 10);
      if (id != 0) return id;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

std::optional<RgbPicture> XvfbServer::Screenshot(unsigned long window) const {
  // Each shot overwrites the same file, which is read back before returning, so two calls on one
  // server must not overlap.
  const std::string path = folder_.Path("screenshot.png");
  if (!Run({"import", "-window", std::to_string(window), "png:" + path})) return std::nullopt;
  return ReadPng(path);
}

bool XvfbServer::TypeKeys(unsigned long window, const std::vector<std::string>& keys) const {
  // One xdotool run chains both commands: --sync waits for the focus to arrive before any key is
  // sent, as key without a window id types into whichever window has the focus.
  std::vector<std::string> argv = {"xdotool", "windowfocus", "--sync", std::to_string(window),
                                   "key",     "--delay",     "20"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  return Run(argv).has_value();
}

std::optional<WindowIcon> XvfbServer::Icon(unsigned long window) const {
  ::Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const Atom icon = XInternAtom(x, "_NET_WM_ICON", False);
  std::optional<WindowIcon> found;
  // The length limit counts 32-bit units. A missing property still returns Success, but with type
  // None, so the type is checked as well.
  if (XGetWindowProperty(x, window, icon, 0, 1L << 24, False, XA_CARDINAL, &type, &format, &count,
                         &left, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count >= 2) {
    // Xlib hands 32-bit items as longs: the width, the height, then ARGB pixels row by row.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    const unsigned long width = items[0];
    const unsigned long height = items[1];
    // The count is at least 2 here, so the subtraction cannot wrap. A 16 x 16 icon needs 256
    // pixels, hence a count of 258 or more; further images after the first are ignored.
    if (width > 0 && height > 0 && width * height <= count - 2) {
      WindowIcon read;
      read.picture.width = static_cast<int>(width);
      read.picture.height = static_cast<int>(height);
      read.opaque = true;
      for (unsigned long i = 0; i < width * height; ++i) {
        const unsigned long argb = items[2 + i];
        // The casts keep the low eight bits: 0xFF336699 becomes red 0x33, green 0x66 and blue
        // 0x99.
        read.picture.pixels.push_back(Rgb{static_cast<std::uint8_t>(argb >> 16),
                                          static_cast<std::uint8_t>(argb >> 8),
                                          static_cast<std::uint8_t>(argb)});
        // A long may be 64 bits wide, so the mask drops whatever lies above the alpha byte. One
        // pixel with alpha below 255 is enough to clear the flag.
        if (((argb >> 24) & 0xFF) != 0xFF) read.opaque = false;
      }
      found = std::move(read);
    }
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(x);
  return found;
}

bool XvfbServer::SendCloseRequest(unsigned long window) const {
  ::Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the X server delivers the event to the client that created the
  // window. True means the message was sent, not that the window has closed.
  const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
  XFlush(x);
  XCloseDisplay(x);
  return sent;
}
