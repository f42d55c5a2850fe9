// The terminal front end, and the factory's terminal half.
#include "frontends/terminal/terminal_front_end.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "frontends/stop_request.h"
#include "frontends/terminal/braille_frames.h"
#include "frontends/terminal/pixel_frames.h"
#include "frontends/terminal/terminal_session.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"

namespace {

// The most pictures a second a terminal is sent; the program keeps its own pace meanwhile.
constexpr double kMostFramesPerSecond = 60.0;
// How long an Esc waits for the rest of an escape sequence before it counts as the Esc key.
constexpr std::chrono::milliseconds kEscapeWait{50};
// How long the terminal may take at the start to answer what it can show (every terminal
// answers the last question, so only one that never does waits it out, and gets braille); a
// busy machine or a slow line can take a good part of a second.
constexpr std::chrono::milliseconds kFirstAnswerWait{1500};
// How long the pictures wait for the answer to the largest picture after a resize.
constexpr std::chrono::milliseconds kAnswerWait{200};
// The most text kept for the user's screen after the run: the farewell.
constexpr std::size_t kFarewellBytes = 4096;
// F3 cycles the binocular pair's layouts; the program never sees it.
constexpr std::uint8_t kCycleBinocularKey = scan::kF1 + 2;

std::chrono::steady_clock::duration PeriodOf(double hz) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / hz));
}

}  // namespace

bool TerminalAvailable() { return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0; }

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(const Adapter&, const FrontEndSettings& settings,
                                               std::string& error) {
  if (!BeginTerminalSession(error)) return nullptr;
  const char* tmux = std::getenv("TMUX");
  const bool insideTmux = tmux != nullptr && *tmux != '\0';
  // Asked on the alternate screen, where a terminal that shows a question instead of taking it
  // shows it on a screen cleared afterwards; inside tmux before it, as tmux drops what goes
  // through its passthrough while it redraws the pane after the switch.
  if (!insideTmux) TakeTerminalScreen();
  std::string typed;
  const TerminalAbilities abilities =
      AskTerminal(STDIN_FILENO, FrameDescriptor(), insideTmux, kFirstAnswerWait, typed);
  TakeTerminalScreen();
  WriteToTerminal("\x1b[H\x1b[2J");
  const TerminalGraphics graphics = ChooseTerminalGraphics(settings.terminalGraphics, abilities);
  return std::make_unique<TerminalFrontEnd>(settings, graphics, abilities, insideTmux,
                                            std::move(typed));
}

TerminalFrontEnd::TerminalFrontEnd(const FrontEndSettings& settings, TerminalGraphics graphics,
                                   const TerminalAbilities& abilities, bool insideTmux,
                                   std::string typed)
    : settings_(settings),
      layout_(settings.binocular),
      abilities_(abilities),
      typed_(std::move(typed)) {
  int columns = 80;
  int rows = 24;
  int cellWidth = 0;
  int cellHeight = 0;
  TerminalSize(columns, rows);
  // The text area's size in pixels holds the cell's for the terminal's size now.
  if ((abilities_.cellWidth <= 0 || abilities_.cellHeight <= 0) && abilities_.windowWidth > 0 &&
      abilities_.windowHeight > 0) {
    abilities_.cellWidth = abilities_.windowWidth / columns;
    abilities_.cellHeight = abilities_.windowHeight / rows;
  }
  // Pixels only where their size is known, unless asked for on the command line.
  if (graphics != TerminalGraphics::Braille &&
      (CellSize(columns, rows, cellWidth, cellHeight) ||
       settings.terminalGraphics != TerminalGraphicsChoice::Automatic)) {
    auto pixels = std::make_unique<PixelFrameComposer>(graphics, insideTmux);
    SetPictureDeletion(pixels->Deletion());
    picture_ = std::move(pixels);
    if (graphics == TerminalGraphics::Sixel) largest_ = LargestPictureWatch(abilities_, insideTmux);
  } else {
    picture_ = std::make_unique<BrailleFrames>(ColourDepthFromColorTerm(std::getenv("COLORTERM")));
  }
  farewell_.reserve(kFarewellBytes);
}

bool TerminalFrontEnd::CellSize(int columns, int rows, int& width, int& height) const {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0 &&
      columns > 0 && rows > 0) {
    width = size.ws_xpixel / columns;
    height = size.ws_ypixel / rows;
  } else if (abilities_.cellWidth > 0 && abilities_.cellHeight > 0) {
    width = abilities_.cellWidth;
    height = abilities_.cellHeight;
  } else {
    return false;
  }
  return width > 0 && height > 0;
}

void TerminalFrontEnd::FollowPace(const Adapter& adapter) {
  pacer_.SetRate(settings_.refreshHz.value_or(adapter.Monitor().refreshHz));
  showPeriod_ = std::max(pacer_.Period(), PeriodOf(kMostFramesPerSecond));
}

TerminalFrontEnd::~TerminalFrontEnd() { EndTerminalSession(); }

void TerminalFrontEnd::ModeChanged(const Adapter& adapter) {
  FollowPace(adapter);
  if (adapter.InGraphicsMode()) {
    if (!graphics_) {
      graphics_ = true;
      ShowGraphicsScreen();
    } else {
      EndCutFrame();
      WriteToTerminal("\x18\x1b[0m\x1b[2J");
    }
    textAfterGraphics_ = false;
    FitToTerminal(adapter);
    picture_->Forget();
    pageWaiting_ = false;
  } else if (graphics_) {
    WriteAllPending();
    graphics_ = false;
    textAfterGraphics_ = true;
    farewell_.clear();
    pageWaiting_ = false;
    pointer_.Release();
    pointer_.SetPictureSize(0, 0);
    ShowTextScreen();
  }
}

void TerminalFrontEnd::TextCleared(const Adapter& adapter) {
  if (adapter.InGraphicsMode()) return;
  WriteToTerminal("\x1b[H\x1b[2J");
  farewell_.clear();
}

void TerminalFrontEnd::TextLineWritten(const Adapter& adapter, std::string_view line) {
  if (adapter.InGraphicsMode()) return;
  WriteToTerminal(line);
  WriteToTerminal("\r\n");
  if (textAfterGraphics_ && farewell_.size() + line.size() + 2 <= farewell_.capacity()) {
    farewell_ += line;
    farewell_ += "\r\n";
  }
}

void TerminalFrontEnd::RedrawText(const Adapter& adapter) {
  const TextScreen& text = adapter.Text();
  WriteToTerminal("\x18\x1b[0m\x1b[H\x1b[2J");
  for (int row = 0; row < text.CursorRow() && row < TextScreen::kRows; ++row) {
    std::string_view line = text.Row(row);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    WriteToTerminal(line);
    WriteToTerminal("\r\n");
  }
}

void TerminalFrontEnd::PageShown(const Adapter& adapter, Keyboard& keyboard) {
  pointer_.PageShown();
  pageWaiting_ = true;
  const FramePacer::Beat beat = pacer_.PageShown(Clock::now());
  // After an idle spell, or when the program fell behind, the slots start afresh with the beat.
  if (beat.anew) {
    slotAnchor_ = beat.until;
    lastSlot_ = -1;
  }
  Pump(adapter, keyboard, false, beat.until);
}

void TerminalFrontEnd::WaitForKey(const Adapter& adapter, Keyboard& keyboard) {
  pointer_.KeyWait(keyboard);
  waitingForKey_ = true;
  objectKeys_.Release(keyboard);
  Pump(adapter, keyboard, true, Clock::time_point::max());
  waitingForKey_ = false;
}

void TerminalFrontEnd::Shutdown() {
  WriteAllPending();
  EndTerminalSession();
  // What the program wrote after its pictures (the farewell) stays on the user's screen, below
  // what was there before, as a command's output does.
  std::string_view farewell = farewell_;
  while (!farewell.empty()) {
    const ssize_t written = write(STDOUT_FILENO, farewell.data(), farewell.size());
    if (written <= 0 && errno != EINTR) break;
    if (written > 0) farewell.remove_prefix(static_cast<std::size_t>(written));
  }
  farewell_.clear();
}

void TerminalFrontEnd::Pump(const Adapter& adapter, Keyboard& keyboard, bool untilKey,
                            Clock::time_point deadline) {
  if (!typed_.empty()) {
    for (const char byte : typed_)
      Deliver(decoder_.Feed(static_cast<std::uint8_t>(byte)), keyboard);
    typed_.clear();
    if (decoder_.Pending()) escapeDeadline_ = Clock::now() + kEscapeWait;
  }
  for (;;) {
    ServiceNotices(adapter);
    const Clock::time_point now = Clock::now();
    if (decoder_.Pending() && now >= escapeDeadline_) Deliver(decoder_.Expire(), keyboard);
    ShowIfDue(adapter, now);
    if (wayBack_ != nullptr && wayBack_->Asked()) return;
    if (untilKey ? !keyboard.Empty() : now >= deadline) return;

    Clock::time_point wakeAt = deadline;
    if (decoder_.Pending()) wakeAt = std::min(wakeAt, escapeDeadline_);
    if (graphics_ && pageWaiting_ && pending_.empty() && !TerminalSuspended()) {
      wakeAt = std::min(wakeAt, std::max(SlotStart(lastSlot_ + 1), holdUntil_));
    }
    bool readable = false;
    Wait(wakeAt, readable);
    if (readable) ReadKeys(keyboard);
  }
}

void TerminalFrontEnd::ServiceNotices(const Adapter& adapter) {
  EndRunIfStopRequested();
  if (TakeResumeNotice() && RetakeTerminal()) {
    if (graphics_) {
      ClearAndRedraw(adapter);
    } else {
      RedrawText(adapter);
    }
  }
  if (TakeResizeNotice() && !TerminalSuspended()) {
    if (graphics_) ClearAndRedraw(adapter);
    if (!largest_.Query().empty()) {
      WriteToTerminal(largest_.Query());
      holdUntil_ = Clock::now() + kAnswerWait;
    }
  }
  if (refit_ && !TerminalSuspended()) {
    refit_ = false;
    holdUntil_ = {};
    if (graphics_) ClearAndRedraw(adapter);
  }
  if (holdUntil_ != Clock::time_point{} && Clock::now() >= holdUntil_) {
    // No answer: tmux drops what goes through its passthrough while it redraws the pane. The
    // picture goes on in the size it has, and the question is asked once more.
    holdUntil_ = {};
    if (pending_.empty() && !TerminalSuspended()) WriteToTerminal(largest_.Query());
  }
}

void TerminalFrontEnd::EndCutFrame() {
  if (picture_->CutFramesMustBeFinished()) {
    WriteAllPending();
  } else {
    pending_ = {};
  }
}

void TerminalFrontEnd::ClearAndRedraw(const Adapter& adapter) {
  // What is left of a cut-off frame goes or is dropped: every cell is written afresh.
  EndCutFrame();
  WriteToTerminal("\x18\x1b[0m\x1b[H\x1b[2J");
  FitToTerminal(adapter);
  picture_->Forget();
  pageWaiting_ = true;
  lastSlot_ = std::min(lastSlot_, SlotAt(Clock::now()) - 1);
}

void TerminalFrontEnd::FitToTerminal(const Adapter& adapter) {
  TerminalShape terminal;
  if (!TerminalSize(terminal.columns, terminal.rows)) {
    terminal.columns = 80;
    terminal.rows = 24;
  }
  terminal.cellKnown =
      CellSize(terminal.columns, terminal.rows, terminal.cellWidth, terminal.cellHeight);
  terminal.largestWidth = abilities_.largestWidth;
  terminal.largestHeight = abilities_.largestHeight;
  pictureCopy_.Forget();
  const GraphicsMode* mode = adapter.ShownMode();
  if (mode == nullptr) {
    pointer_.SetPictureSize(0, 0);
    return;
  }
  const ShownScreen screen =
      ScreenComposer::Outline(adapter, ScreenRequest{ScreenSource::Monitor, layout_});
  pairFit_ = screen.halves.has_value();
  const MonitorMode monitor = screen.Shape();
  pictureWidth_ = screen.picture.width;
  pictureHeight_ = mode->height;
  const PictureCells cells = picture_->Resize(terminal, monitor, pictureWidth_, pictureHeight_);
  pointer_.SetPictureSize(cells.columns, cells.rows);
}

void TerminalFrontEnd::ShowIfDue(const Adapter& adapter, Clock::time_point now) {
  if (!graphics_ || TerminalSuspended() || now < holdUntil_) return;
  if (!pending_.empty() && !WriteSomePending()) return;
  if (!pageWaiting_) return;
  long slot = SlotAt(now);
  if (slot > lastSlot_ + 1) {
    // No page went out for a whole period: the slots start afresh from now.
    slotAnchor_ = now;
    slot = 0;
  } else if (slot <= lastSlot_) {
    return;
  }
  const GraphicsMode* mode = adapter.ShownMode();
  const std::uint8_t* pixels = adapter.ShownPixels();
  if (mode == nullptr || pixels == nullptr) {
    pageWaiting_ = false;
    return;
  }
  const ScreenRequest request{ScreenSource::Monitor, layout_};
  const ShownScreen outline = ScreenComposer::Outline(adapter, request);
  // The pair side by side comes or goes: the picture takes another part of the terminal.
  if (outline.halves.has_value() != pairFit_) ClearAndRedraw(adapter);
  if (outline.picture.width != pictureWidth_ || mode->height != pictureHeight_) {
    FitToTerminal(adapter);
  }
  const ShownScreen screen = screens_.Take(adapter, request, &pictureCopy_);
  pending_ = picture_->Compose(screen.picture.pixels, screen.changed, adapter.Palette());
  pageWaiting_ = false;
  lastSlot_ = slot;
  WriteSomePending();
}

long TerminalFrontEnd::SlotAt(Clock::time_point time) const {
  // Slot k is the half-open period around slotAnchor_ + k periods.
  const auto sinceAnchor = time - slotAnchor_ + showPeriod_ / 2;
  if (sinceAnchor < Clock::duration::zero()) return -1;
  return static_cast<long>(sinceAnchor / showPeriod_);
}

TerminalFrontEnd::Clock::time_point TerminalFrontEnd::SlotStart(long slot) const {
  return slotAnchor_ + slot * showPeriod_ - showPeriod_ / 2;
}

bool TerminalFrontEnd::WriteSomePending() {
  const ssize_t written = write(FrameDescriptor(), pending_.data(), pending_.size());
  if (written > 0) {
    pending_.remove_prefix(static_cast<std::size_t>(written));
  } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
    pending_ = {};  // the terminal is gone; the hangup ends the run
  }
  return pending_.empty();
}

void TerminalFrontEnd::WriteAllPending() {
  if (pending_.empty()) return;
  if (!TerminalSuspended()) WriteToTerminal(pending_);
  pending_ = {};
}

void TerminalFrontEnd::Wait(Clock::time_point wakeAt, bool& readable) {
  pollfd descriptors[2] = {{STDIN_FILENO, POLLIN, 0}, {FrameDescriptor(), POLLOUT, 0}};
  const nfds_t count = !pending_.empty() && !TerminalSuspended() ? 2 : 1;
  timespec timeout{};
  const timespec* timeoutOrNone = nullptr;
  if (wakeAt != Clock::time_point::max()) {
    const auto left = std::max(Clock::duration::zero(), wakeAt - Clock::now());
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timeout.tv_sec = static_cast<std::time_t>(nanoseconds / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    timeoutOrNone = &timeout;
  }
  // The wake signals stay blocked from the last look at their flags until ppoll waits, so none
  // of them can slip in between and leave the wait sleeping.
  sigset_t unblocked;
  sigprocmask(SIG_BLOCK, &WakeSignals(), &unblocked);
  if (PendingStopSignal() == 0 && !NoticePending()) {
    const int ready = ppoll(descriptors, count, timeoutOrNone, &unblocked);
    readable = ready > 0 && descriptors[0].revents != 0;
  }
  sigprocmask(SIG_SETMASK, &unblocked, nullptr);
}

void TerminalFrontEnd::ReadKeys(Keyboard& keyboard) {
  std::uint8_t bytes[256];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (count <= 0) throw RunEnded{};  // end of input, or the terminal is gone
  for (ssize_t i = 0; i < count; ++i) {
    Deliver(decoder_.Feed(bytes[i]), keyboard);
    if (largest_.Feed(bytes[i])) {
      abilities_.largestWidth = largest_.Width();
      abilities_.largestHeight = largest_.Height();
      refit_ = true;
    }
  }
  if (decoder_.Pending()) escapeDeadline_ = Clock::now() + kEscapeWait;
}

void TerminalFrontEnd::Deliver(const DecodedInputs& inputs, Keyboard& keyboard) {
  for (int i = 0; i < inputs.count; ++i) {
    const TerminalInput& input = inputs.inputs[static_cast<std::size_t>(i)];
    switch (input.kind) {
      case TerminalInputKind::Key:
        if (input.key == Key{0, kCycleBinocularKey}) {
          // The terminal's own key: the page is shown again in the next layout.
          layout_ = NextBinocularLayout(layout_);
          pageWaiting_ = graphics_;
          break;
        }
        // Backspace (or Ctrl-H) and Esc are the way back, Esc only during the movie.
        if (wayBack_ != nullptr && input.key == CharacterKey(8)) {
          wayBack_->TakeBackKey(keyboard);
          break;
        }
        if (wayBack_ != nullptr && input.key == CharacterKey(27) && wayBack_->StopMovie(keyboard)) {
          break;
        }
        objectKeys_.Type(input.key, keyboard, waitingForKey_);
        break;
      case TerminalInputKind::Interrupt: RequestStop(SIGINT); break;
      case TerminalInputKind::Suspend: SuspendProcess(); break;
      case TerminalInputKind::EndOfInput: throw RunEnded{};
      case TerminalInputKind::Pointer: Point(input.pointer, keyboard); break;
    }
  }
}

void TerminalFrontEnd::Point(const PointerReport& report, Keyboard& keyboard) {
  if (!graphics_) return;
  switch (report.action) {
    case PointerReport::Action::Press:
      if (report.button == PointerReport::kLeft || report.button == PointerReport::kRight) {
        const bool fourth = report.button == PointerReport::kRight ||
                            (report.modifiers & PointerReport::kShift) != 0;
        pointer_.Press(report.column, report.row, fourth);
        dragButton_ = report.button;
      }
      break;
    case PointerReport::Action::Drag: pointer_.Move(report.column, report.row, keyboard); break;
    case PointerReport::Action::Release:
      if (report.button == dragButton_) pointer_.Release();
      break;
    case PointerReport::Action::Wheel: pointer_.Wheel(report.notches, keyboard); break;
  }
}
