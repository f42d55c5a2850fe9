// The window on an X display: its window manager, and the X connection's errors.
#include "frontends/window/window_x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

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

void NoteX11Event(const SDL_SysWMmsg* message) {
  if (!watching || message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message->msg.x11.event;
  if (event.type == DestroyNotify && event.xdestroywindow.window == watched) windowLost = true;
}

bool X11WindowLost() { return windowLost; }

bool X11DisplayLost() { return displayLost; }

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
