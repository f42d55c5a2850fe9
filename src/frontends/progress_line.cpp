// The progress line: a carriage return, the figures, and the rest of the line erased.
#include "frontends/progress_line.h"

#include <unistd.h>

#include <cstdlib>

#include "files/gif_recorder.h"
#include "frontends/headless_front_end.h"
#include "pc/keyboard.h"

namespace {

constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawPeriod = std::chrono::milliseconds(100);
// The return goes back to the first column and the escape sequence erases to the line's end, so
// shorter figures leave nothing of longer ones behind.
constexpr const char* kEraseLine = "\r\033[K";

// The quiet time the tests ask for: up to six digits of milliseconds; a second otherwise.
ProgressLine::Clock::duration QuietTime() {
  const char* asked = std::getenv("VELTOR_PROGRESS_QUIET_MS");
  if (asked == nullptr || *asked == '\0') return kQuietStart;
  long milliseconds = 0;
  for (const char* c = asked; *c != '\0'; ++c) {
    // The digit limit keeps the sum at 999999 or less, which a long holds. "250" builds up as 2,
    // 25, 250; "1s" or a seventh digit gives the whole default, not the part read so far.
    if (*c < '0' || *c > '9' || c - asked >= 6) return kQuietStart;
    milliseconds = milliseconds * 10 + (*c - '0');
  }
  return std::chrono::milliseconds(milliseconds);
}

}  // namespace

ProgressLine::ProgressLine(std::FILE* terminal, Clock::time_point start, Clock::duration quiet)
    : terminal_(terminal), start_(start), quiet_(quiet) {}

void ProgressLine::Update(std::size_t keysTyped, std::size_t keys, long frames, long long bytes,
                          Clock::time_point now) {
  // The redraw period counts only while the line is shown, so after Clear the next Update past the
  // quiet time draws at once.
  if (now - start_ < quiet_ || (shown_ && now - drawn_ < kRedrawPeriod)) return;
  char text[160];
  if (bytes < 0) {
    std::snprintf(text, sizeof text, "%sveltor: key %zu of %zu, %ld frames shown", kEraseLine,
                  keysTyped, keys, frames);
  } else {
    std::snprintf(text, sizeof text, "%sveltor: key %zu of %zu, %ld frames recorded, %lld bytes",
                  kEraseLine, keysTyped, keys, frames, bytes);
  }
  std::fputs(text, terminal_);
  // The text has no newline, so a buffered stream could hold it back without the flush.
  std::fflush(terminal_);
  shown_ = true;
  drawn_ = now;
}

void ProgressLine::Clear() {
  // A run that ends within the quiet time thus sends no escape sequence to the terminal.
  if (!shown_) return;
  std::fputs(kEraseLine, terminal_);
  std::fflush(terminal_);
  shown_ = false;
}

ProgressFrontEnd::ProgressFrontEnd(std::unique_ptr<FrontEnd> shown, const HeadlessFrontEnd& keys,
                                   const GifRecorder* recorder, std::FILE* terminal)
    : shown_(std::move(shown)),
      keys_(keys),
      recorder_(recorder),
      line_(terminal, ProgressLine::Clock::now(), QuietTime()) {}

void ProgressFrontEnd::Update(const Keyboard& keyboard) {
  // The keys the program has read: those typed less those still waiting in the type-ahead.
  const std::size_t keys = keys_.ScriptSize();
  // With 10 keys in the script, 4 left and 2 in the type-ahead, 4 have been read. The subtraction
  // is unsigned, so the type-ahead must hold no more keys than the script has handed over.
  line_.Update(keys - keys_.KeysLeft() - static_cast<std::size_t>(keyboard.Count()), keys,
               recorder_ != nullptr ? recorder_->FrameCount() : frames_,
               recorder_ != nullptr ? recorder_->BytesWritten() : -1, ProgressLine::Clock::now());
}

void ProgressFrontEnd::TextLineWritten(const Adapter& adapter, std::string_view line) {
  line_.Clear();
  shown_->TextLineWritten(adapter, line);
}

void ProgressFrontEnd::PageShown(const Adapter& adapter, Keyboard& keyboard) {
  // The wrapped front end goes first: a recording made there already counts this page, and if the
  // call throws to end the run, the page is not counted.
  shown_->PageShown(adapter, keyboard);
  ++frames_;
  Update(keyboard);
}

void ProgressFrontEnd::WaitForKey(const Adapter& adapter, Keyboard& keyboard) {
  // Drawn before the wrapped call, which may push more keys or end the run by throwing.
  Update(keyboard);
  shown_->WaitForKey(adapter, keyboard);
}

void ProgressFrontEnd::Shutdown() {
  line_.Clear();
  shown_->Shutdown();
}

bool ProgressWanted() { return isatty(STDERR_FILENO) == 1; }
