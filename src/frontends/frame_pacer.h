// The pace of shown pages: a steady beat at the display's rate, to which the window and the
// terminal hold the program. The pacer only does the arithmetic; its user tells it the time and
// waits.
#pragma once

#include <chrono>

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // What a shown page is to wait for.
  struct Beat {
    Clock::time_point until;  // the program goes on from then
    bool anew = false;        // the beat started anew with this page
  };

  // The beat's rate in pages a second; zero or less holds nothing back.
  void SetRate(double hz);
  // The time between two pages; zero where nothing is held back.
  Clock::duration Period() const { return period_; }
  // A page is shown at `now`. The pages are due on a steady beat, each a period after the one
  // before however late it was shown, so that a movie keeps the mode's time; the first page, and
  // one that comes more than a whole period after its time (after a key wait, or where the
  // display fell behind), start the beat anew from now.
  Beat PageShown(Clock::time_point now);

 private:
  Clock::duration period_ = Clock::duration::zero();
  bool beating_ = false;
  Clock::time_point next_{};  // when the next page is due
};
