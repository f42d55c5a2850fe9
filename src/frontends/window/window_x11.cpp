// The window on an X display: whether the display can be reached, its window manager, and the X
// connection's errors.
#include "frontends/window/window_x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <bitset>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "pc/run_ended.h"

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);

bool installed = false;
bool watching = false;
Display* watchedDisplay = nullptr;
::Window watched = 0;
ErrorHandler previousErrorHandler = nullptr;
IoErrorHandler previousIoErrorHandler = nullptr;
// The X key codes held before the window had the focus, and not released since.
std::bitset<256> heldFromBefore;
volatile bool windowLost = false;
volatile bool displayLost = false;

// The window's X display and window; false on other video drivers.
bool X11Window(SDL_Window* window, Display*& display, ::Window& id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  id = info.info.x11.window;
  return true;
}

int OnXError(Display* display, XErrorEvent* error) {
  // Once the window is gone, whatever SDL and the GL driver still do with it fails: all of it is
  // part of the same end.
  if (windowLost) return 0;
  if (watching && error->resourceid == watched &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    windowLost = true;
    return 0;
  }
  return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}

// Xlib ends the process when this returns, so it does not return: the run ends from here.
int OnXIoError(Display*) {
  displayLost = true;
  throw RunEnded{1, false, "the connection to the window's display was lost"};
}

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Whether the key is down on the display now.
bool KeyDown(unsigned keycode) {
  char keys[32] = {};
  XQueryKeymap(watchedDisplay, keys);
  return keycode < 256 && (keys[keycode / 8] & (1 << (keycode % 8))) != 0;
}

void NoteHeldKeys() {
  char keys[32] = {};
  XQueryKeymap(watchedDisplay, keys);
  for (unsigned keycode = 0; keycode < heldFromBefore.size(); ++keycode) {
    heldFromBefore[keycode] = (keys[keycode / 8] & (1 << (keycode % 8))) != 0;
  }
}

// What libxcb writes to standard error while `attempt` runs (the server's reason for refusing a
// connection, which it writes there and nowhere else), caught in a pipe. Its writes cannot block:
// a reason too long for the pipe is cut short.
template <typename Attempt>
std::string CaughtStandardError(Attempt attempt) {
  int caught[2] = {-1, -1};
  if (pipe2(caught, O_NONBLOCK | O_CLOEXEC) != 0) {
    attempt();
    return {};
  }
  const int saved = dup(STDERR_FILENO);
  if (saved >= 0) dup2(caught[1], STDERR_FILENO);
  attempt();
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  close(caught[1]);
  std::string text;
  char buffer[512];
  for (ssize_t count; (count = read(caught[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  close(caught[0]);
  return text;
}

// The text as a part of one line: control characters and runs of blanks become one space, and
// a long text is cut short.
std::string OneLine(const std::string& text) {
  constexpr std::size_t kLongest = 200;
  std::string line;
  for (const char c : text) {
    const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0 ||
                       std::iscntrl(static_cast<unsigned char>(c)) != 0;
    if (blank) {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (line.size() > kLongest) line = line.substr(0, kLongest) + "...";
  return line;
}

// The socket of a display on this machine (":0", "unix:0.1"), or empty for one elsewhere.
std::string LocalSocket(const std::string& display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return {};
  const std::string host = display.substr(0, colon);
  if (!host.empty() && host != "unix") return {};
  std::string number;
  for (std::size_t i = colon + 1;
       i < display.size() && std::isdigit(static_cast<unsigned char>(display[i])) != 0; ++i) {
    number += display[i];
  }
  return number.empty() ? std::string() : "/tmp/.X11-unix/X" + number;
}

// The window that the property names on a window, or 0; also 0 when that window is gone.
::Window SupportingWindow(Display* display, ::Window of, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ::Window named = 0;
  if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
    named = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return named;
}

}  // namespace

std::string X11ConnectionProblem(const char* display) {
  int screen = 0;
  int failure = 0;
  int cause = 0;
  const std::string told = OneLine(CaughtStandardError([&] {
    errno = 0;
    xcb_connection_t* connection = xcb_connect(display, &screen);
    cause = errno;
    failure = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
  }));
  switch (failure) {
    case 0: return {};
    case XCB_CONN_CLOSED_PARSE_ERR: return "the display's name cannot be read";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return "the X server there has no screen " + std::to_string(screen);
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT: return "out of memory";
    case XCB_CONN_ERROR: {
      if (!told.empty()) return "the X server refused the connection: " + told;
      const std::string socket = LocalSocket(display != nullptr ? display : "");
      struct stat status;
      if (!socket.empty() && stat(socket.c_str(), &status) != 0 && errno == ENOENT) {
        return "no X server runs there (there is no " + socket + ")";
      }
      if (cause != 0) return std::string("the X server cannot be reached: ") + std::strerror(cause);
      return "the X server cannot be reached";
    }
    default: return "the connection failed (libxcb's error " + std::to_string(failure) + ")";
  }
}

void InstallX11ErrorHandlers() {
  if (installed) return;
  previousErrorHandler = XSetErrorHandler(OnXError);
  previousIoErrorHandler = XSetIOErrorHandler(OnXIoError);
  installed = true;
}

void WatchX11Window(SDL_Window* window) {
  Display* display = nullptr;
  ::Window id = 0;
  if (!installed || watching || !X11Window(window, display, id)) return;
  watchedDisplay = display;
  watched = id;
  windowLost = false;
  displayLost = false;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  watching = true;
  NoteHeldKeys();
}

void SettleX11Errors() {
  if (watching && !displayLost) XSync(watchedDisplay, False);
}

void StopWatchingX11Window() {
  if (installed) {
    XSetErrorHandler(previousErrorHandler);
    XSetIOErrorHandler(previousIoErrorHandler);
    installed = false;
  }
  watching = false;
  watchedDisplay = nullptr;
  watched = 0;
}

bool NoteX11Event(const SDL_SysWMmsg* message) {
  if (!watching || message == nullptr || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  switch (event.type) {
    case DestroyNotify:
      if (event.xdestroywindow.window == watched) windowLost = true;
      break;
    case FocusIn:
      if (event.xfocus.window == watched && event.xfocus.detail != NotifyInferior) NoteHeldKeys();
      break;
    case KeyPress: return event.xkey.keycode < 256 && heldFromBefore[event.xkey.keycode];
    case KeyRelease:
      // An autorepeat without detectable repeats comes as a release and a press: a key released
      // is one that is up.
      if (event.xkey.keycode < 256 && heldFromBefore[event.xkey.keycode] &&
          !KeyDown(event.xkey.keycode)) {
        heldFromBefore[event.xkey.keycode] = false;
      }
      break;
    default: break;
  }
  return false;
}

bool X11WindowLost() { return windowLost; }

void EndRunIfX11WindowLost() {
  if (windowLost) throw RunEnded{0, true, {}};
}

bool X11DisplayLost() { return displayLost; }

bool X11WithoutDirectRendering(SDL_Window* window) {
  Display* display = nullptr;
  ::Window id = 0;
  if (!X11Window(window, display, id)) return false;
  int opcode = 0;
  int event = 0;
  int error = 0;
  return XQueryExtension(display, "DRI3", &opcode, &event, &error) == False &&
         XQueryExtension(display, "DRI2", &opcode, &event, &error) == False;
}

bool WindowManagerRuns(SDL_Window* window) {
  Display* display = nullptr;
  ::Window id = 0;
  if (!X11Window(window, display, id)) return true;
  // A window manager of today names a window of its own on the root window, which names itself.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  // A window manager that has gone may have left its window's name behind.
  XSync(display, False);
  const ErrorHandler handler = XSetErrorHandler(IgnoreXError);
  const ::Window named = SupportingWindow(display, DefaultRootWindow(display), check);
  const bool runs = named != 0 && SupportingWindow(display, named, check) == named;
  XSync(display, False);
  XSetErrorHandler(handler);
  return runs;
}
