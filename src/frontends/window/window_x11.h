// The window's X11 side, where SDL shows it on an X display: whether a window manager runs there,
// and what becomes of the window when another client destroys it or the display goes away, which
// Xlib's own handlers answer by ending the process.
#pragma once

#include <SDL.h>

#include <string>

// Why no connection can be made to the X display of this name (DISPLAY's form, ":0" or
// "host:0.1"), in a few words for one line: no server there, a refusal in the server's own words,
// a bad name or screen; empty when a connection can be made. The connection tried is closed again
// at once, and nothing is written to standard error.
std::string X11ConnectionProblem(const char* display);

// Installs Xlib error handlers, before SDL opens its display, so that SDL takes them for the
// ones it puts back when it closes the display: an error about the watched window once another
// client has destroyed it marks the window lost; the loss of the display's connection throws
// RunEnded (status 1, with one line for standard error) from wherever it is found. Other errors
// go to the handlers there were before.
void InstallX11ErrorHandlers();
// Watches the window, when it is on an X display: its destruction by another client marks it
// lost. Does nothing on other video drivers.
void WatchX11Window(SDL_Window* window);
// Waits until the X server has answered every request so far, so that their errors come to the
// handlers installed here: SDL puts Xlib's own back before it closes the display.
void SettleX11Errors();
// Forgets the window and puts the handlers back that were there before; call it after SDL_Quit.
void StopWatchingX11Window();
// Takes a window system event (SDL_SYSWMEVENT) of the window's display. True when it is the press
// of a key that was held before the window had the focus (its autorepeat): a key counts only from
// its press in the window. The keys held are those down when the window was watched and each time
// it gains the focus, each until it is released.
bool NoteX11Event(const SDL_SysWMmsg* message);

// True once the window was destroyed by another client.
bool X11WindowLost();
// Ends the run (RunEnded) as the close button does once another client destroyed the window.
void EndRunIfX11WindowLost();
// True once the display's connection is lost: then no SDL video function may be called again.
bool X11DisplayLost();

// Whether the window's X display lets no client draw on its GPU (it offers neither DRI3 nor DRI2,
// as Xvfb, VNC and remote desktop servers do), so that OpenGL there is drawn in software; false
// on other video drivers.
bool X11WithoutDirectRendering(SDL_Window* window);
// Whether a window manager runs on the window's display; always true on other video drivers.
bool WindowManagerRuns(SDL_Window* window);
