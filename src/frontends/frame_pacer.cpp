// The steady beat of shown pages.
#include "frontends/frame_pacer.h"

// A due time already set in next_ stays as it is.
void FramePacer::SetRate(double hz) {
  period_ =
      hz > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz))
             : Clock::duration::zero();
}

FramePacer::Beat FramePacer::PageShown(Clock::time_point now) {
  if (period_ == Clock::duration::zero()) return Beat{now, false};
  Beat beat{next_, false};
  if (!beating_ || now > next_ + period_) {
    beating_ = true;
    beat = Beat{now, true};
  }
  // With a 20 ms period, a page due at 100 and shown at 110 leaves the next due at 120, not 130.
  next_ = beat.until + period_;
  return beat;
}
