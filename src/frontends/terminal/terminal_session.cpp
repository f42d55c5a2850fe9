// The terminal session. Everything a signal handler does here is async-signal-safe: it writes
// byte strings fixed at compile time and sets the saved settings with tcsetattr.
#include "frontends/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The whole run is on the alternate screen, the text mode too, so that the user's screen and
// scrollback are left as they were; it is entered first, and only it is cleared. CAN first on the
// way out: it ends any escape sequence that a cut-off frame left half written.
constexpr std::string_view kEnterSession = "\x1b[?1049h\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kLeaveSession = "\x18\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr std::string_view kEnterGraphics = "\x18\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kLeaveGraphics = "\x18\x1b[0m\x1b[H\x1b[2J\x1b[?25h";
// Mouse reports while a button is held (1002), in the SGR form that any cell can be told in
// (1006), and pasted text between ESC [ 200 ~ and ESC [ 201 ~ (2004), so that the key decoder
// can drop it.
constexpr std::string_view kInputModesOn = "\x1b[?1002h\x1b[?1006h\x1b[?2004h";
constexpr std::string_view kInputModesOff = "\x1b[?2004l\x1b[?1006l\x1b[?1002l";

constexpr int kSessionSignals[] = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,
                                   SIGILL,  SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t kSessionSignalCount = std::size(kSessionSignals);

termios savedSettings{};
termios rawSettings{};
struct sigaction previousActions[kSessionSignalCount] {};
struct sigaction suspendAction {};
sigset_t wakeSignals{};
int frameDescriptor = -1;

// Bytes fixed at compile time that take the pictures off the terminal, sent before it is given
// back; empty where leaving the alternate screen does it.
std::string_view pictureDeletion;

volatile std::sig_atomic_t active = 0;
volatile std::sig_atomic_t screenTaken = 0;  // on the alternate screen, the input modes on
volatile std::sig_atomic_t onGraphicsScreen = 0;
volatile std::sig_atomic_t suspended = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;

void WriteFully(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd writable{descriptor, POLLOUT, 0};
      poll(&writable, 1, -1);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal is gone
    }
  }
}

// Gives the terminal back; callable from a signal handler.
void RestoreTerminal() {
  if (active == 0) return;
  if (screenTaken != 0) {
    WriteFully(STDOUT_FILENO, "\x18");
    WriteFully(STDOUT_FILENO, pictureDeletion);
    WriteFully(STDOUT_FILENO, kInputModesOff);
    WriteFully(STDOUT_FILENO, kLeaveSession);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
}

extern "C" void OnCrashSignal(int signalNumber) {
  RestoreTerminal();
  active = 0;
  // The handler was reset to the default on entry: the signal takes its course once we return.
  raise(signalNumber);
}

extern "C" void OnSuspendSignal(int) {
  const int savedErrno = errno;
  if (active != 0) {
    RestoreTerminal();
    suspended = 1;
  }
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGTSTP, &byDefault, nullptr);
  sigset_t justSuspend;
  sigemptyset(&justSuspend);
  sigaddset(&justSuspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &justSuspend, nullptr);
  raise(SIGTSTP);
  // Continued.
  sigprocmask(SIG_BLOCK, &justSuspend, nullptr);
  sigaction(SIGTSTP, &suspendAction, nullptr);
  continued = 1;
  errno = savedErrno;
}

extern "C" void OnContinueSignal(int) { continued = 1; }
extern "C" void OnResizeSignal(int) { resized = 1; }

void InstallHandlers() {
  for (std::size_t i = 0; i < kSessionSignalCount; ++i) {
    const int signalNumber = kSessionSignals[i];
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (signalNumber == SIGTSTP) {
      action.sa_handler = OnSuspendSignal;
      suspendAction = action;
    } else if (signalNumber == SIGCONT) {
      action.sa_handler = OnContinueSignal;
    } else if (signalNumber == SIGWINCH) {
      action.sa_handler = OnResizeSignal;
    } else {
      action.sa_handler = OnCrashSignal;
      action.sa_flags = SA_RESETHAND;
    }
    sigaction(signalNumber, &action, &previousActions[i]);
  }
}

void RestoreHandlers() {
  for (std::size_t i = 0; i < kSessionSignalCount; ++i) {
    sigaction(kSessionSignals[i], &previousActions[i], nullptr);
  }
}

}  // namespace

std::string CursorAddressingMissing(const char* term) {
  const std::string_view name = term == nullptr ? std::string_view() : term;
  if (term == nullptr || name.empty() || name == "dumb") {
    return std::string("this terminal (") +
           (term == nullptr ? "TERM not set" : "TERM=" + std::string(name)) +
           ") cannot move its cursor, which the terminal display needs; run a key script with "
           "--keys=SCRIPT instead";
  }
  return {};
}

bool BeginTerminalSession(std::string& error) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error = "--display=terminal needs a terminal on standard input and output";
    return false;
  }
  error = CursorAddressingMissing(std::getenv("TERM"));
  if (!error.empty()) return false;
  if (tcgetattr(STDIN_FILENO, &savedSettings) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  rawSettings = savedSettings;
  rawSettings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  rawSettings.c_iflag &=
      ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  rawSettings.c_cc[VMIN] = 1;
  rawSettings.c_cc[VTIME] = 0;

  // A descriptor of our own for the terminal, so that not blocking on it leaves the shell's
  // standard output as it is.
  const char* name = ttyname(STDOUT_FILENO);
  frameDescriptor = name != nullptr ? open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
  if (frameDescriptor < 0) frameDescriptor = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (frameDescriptor < 0) {
    error = std::string("cannot write to the terminal: ") + std::strerror(errno);
    return false;
  }

  sigemptyset(&wakeSignals);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT, SIGTSTP}) {
    sigaddset(&wakeSignals, signalNumber);
  }
  InstallHandlers();
  if (tcsetattr(STDIN_FILENO, TCSANOW, &rawSettings) != 0) {
    error = std::string("cannot set the terminal's settings: ") + std::strerror(errno);
    RestoreHandlers();
    close(frameDescriptor);
    frameDescriptor = -1;
    return false;
  }
  active = 1;
  return true;
}

void TakeTerminalScreen() {
  if (active == 0 || screenTaken != 0) return;
  WriteFully(frameDescriptor, kEnterSession);
  WriteFully(frameDescriptor, kInputModesOn);
  screenTaken = 1;
}

void EndTerminalSession() {
  if (active == 0) return;
  if (screenTaken != 0) {
    WriteFully(frameDescriptor, "\x18");
    WriteFully(frameDescriptor, pictureDeletion);
    WriteFully(frameDescriptor, kInputModesOff);
    WriteFully(frameDescriptor, kLeaveSession);
  }
  screenTaken = 0;
  // Keys typed for veltor and not read are dropped, not left for the shell.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
  active = 0;
  onGraphicsScreen = 0;
  RestoreHandlers();
  close(frameDescriptor);
  frameDescriptor = -1;
}

void ShowGraphicsScreen() {
  onGraphicsScreen = 1;
  if (suspended == 0) WriteFully(frameDescriptor, kEnterGraphics);
}

void ShowTextScreen() {
  if (suspended == 0 && onGraphicsScreen != 0) {
    WriteFully(frameDescriptor, pictureDeletion);
    WriteFully(frameDescriptor, kLeaveGraphics);
  }
  onGraphicsScreen = 0;
}

void SetPictureDeletion(std::string_view bytes) { pictureDeletion = bytes; }

void WriteToTerminal(std::string_view bytes) { WriteFully(frameDescriptor, bytes); }

int FrameDescriptor() { return frameDescriptor; }

bool TerminalSize(int& columns, int& rows) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return false;
  }
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

void SuspendProcess() { raise(SIGTSTP); }

bool TakeResizeNotice() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

bool TakeResumeNotice() {
  if (continued == 0) return false;
  continued = 0;
  return true;
}

bool NoticePending() { return resized != 0 || continued != 0; }

bool RetakeTerminal() {
  if (active == 0 || tcgetpgrp(STDIN_FILENO) != getpgrp()) return false;
  tcsetattr(STDIN_FILENO, TCSANOW, &rawSettings);
  suspended = 0;
  if (screenTaken != 0) {
    WriteFully(frameDescriptor, kEnterSession);
    WriteFully(frameDescriptor, kInputModesOn);
  }
  if (onGraphicsScreen != 0) WriteFully(frameDescriptor, kEnterGraphics);
  return true;
}

bool TerminalSuspended() { return suspended != 0; }

const sigset_t& WakeSignals() { return wakeSignals; }
