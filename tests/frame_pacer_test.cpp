// The frame pacer's beat: pages due a period apart however late each is shown, a beat lost by
// more than a period started anew, nothing held back without a rate.
#include "frontends/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

Clock::time_point At(int ms) { return Clock::time_point{} + milliseconds(1000 + ms); }

TEST(FramePacer, HoldsPagesToASteadyBeatAndStartsAnewWhenItIsLost) {
  FramePacer pacer;
  pacer.SetRate(100.0);  // a period of 10 ms
  ASSERT_EQ(pacer.Period(), std::chrono::duration_cast<Clock::duration>(milliseconds(10)));
  struct Case {
    int shownAt;  // ms
    int until;
    bool anew;
  };
  const Case cases[] = {
      {0, 0, true},     // the first page starts the beat
      {1, 10, false},   // shown early: waits for its time
      {13, 20, false},  // shown a little late: the beat holds, the wait is shorter
      {25, 30, false},  // late by less than a period: no wait beyond the beat's
      {39, 40, false},
      {61, 61, true},  // more than a period past its time (50): the beat starts anew
      {62, 71, false},
      {500, 500, true},  // after a key wait
  };
  for (const Case& c : cases) {
    const FramePacer::Beat beat = pacer.PageShown(At(c.shownAt));
    EXPECT_EQ(beat.until, At(c.until)) << "page shown at " << c.shownAt << " ms";
    EXPECT_EQ(beat.anew, c.anew) << "page shown at " << c.shownAt << " ms";
  }
}

TEST(FramePacer, KeepsTheBeatWhenPagesComeLateButWithinAPeriod) {
  FramePacer pacer;
  pacer.SetRate(50.0);  // 20 ms
  pacer.PageShown(At(0));
  // Each page 15 ms late: the program waits not at all, yet the beat does not slip.
  for (int page = 1; page <= 100; ++page) {
    const FramePacer::Beat beat = pacer.PageShown(At(page * 20 + 15));
    ASSERT_FALSE(beat.anew) << "page " << page;
    ASSERT_EQ(beat.until, At(page * 20)) << "page " << page;
  }
}

TEST(FramePacer, HoldsNothingBackWithoutARate) {
  for (const double hz : {0.0, -1.0}) {
    FramePacer pacer;
    pacer.SetRate(60.0);
    pacer.PageShown(At(0));
    pacer.SetRate(hz);
    EXPECT_EQ(pacer.Period(), Clock::duration::zero());
    EXPECT_EQ(pacer.PageShown(At(1)).until, At(1));
    EXPECT_EQ(pacer.PageShown(At(2)).until, At(2));
  }
}

}  // namespace
