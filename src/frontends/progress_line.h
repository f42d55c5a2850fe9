// How far a long headless run has come, on one line of the terminal that standard error is,
// rewritten in place: the keys of the script the program has read, the frames shown or recorded,
// the bytes of the recording written. It appears once the run has gone on for a second and is
// cleared when the run ends, however it ends.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>

#include "frontends/front_end.h"

class GifRecorder;
class HeadlessFrontEnd;

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // Writes to `terminal`, counting the time from `start`; the line stays away for the first
  // `quiet` of the run.
  ProgressLine(std::FILE* terminal, Clock::time_point start,
               Clock::duration quiet = std::chrono::seconds(1));

  // Shows the figures (keys read of the script's), when the run has gone on for the quiet time
  // and the line was not drawn in the last tenth of a second. `bytes` < 0: nothing is recorded.
  void Update(std::size_t keysTyped, std::size_t keys, long frames, long long bytes,
              Clock::time_point now);
  // Removes the line, if it is shown; the next Update draws it again.
  void Clear();
  bool Shown() const { return shown_; }

 private:
  std::FILE* terminal_;
  Clock::time_point start_;
  Clock::duration quiet_;
  Clock::time_point drawn_{};
  bool shown_ = false;
};

// A front end that passes every call on to the front end it wraps and keeps the progress line
// of the headless run it holds up to date; the line is cleared before a line of text is written
// and when the run is over. The tests set the quiet time in milliseconds with the environment
// variable VELTOR_PROGRESS_QUIET_MS, so that the line shows however fast the run is.
class ProgressFrontEnd : public FrontEnd {
 public:
  // `keys` is the headless front end inside `shown`; `recorder`, when not null, the recording.
  ProgressFrontEnd(std::unique_ptr<FrontEnd> shown, const HeadlessFrontEnd& keys,
                   const GifRecorder* recorder, std::FILE* terminal);

  void ModeChanged(const Adapter& adapter) override { shown_->ModeChanged(adapter); }
  void TextCleared(const Adapter& adapter) override { shown_->TextCleared(adapter); }
  void TextLineWritten(const Adapter& adapter, std::string_view line) override;
  void PageShown(const Adapter& adapter, Keyboard& keyboard) override;
  void WaitForKey(const Adapter& adapter, Keyboard& keyboard) override;
  void Shutdown() override;

 private:
  void Update(const Keyboard& keyboard);

  std::unique_ptr<FrontEnd> shown_;
  const HeadlessFrontEnd& keys_;
  const GifRecorder* recorder_;
  ProgressLine line_;
  long frames_ = 0;
};

// Whether the progress line is to be shown: standard error is a terminal.
bool ProgressWanted();
