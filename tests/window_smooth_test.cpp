// The window's smooth look, end to end on a private Xvfb display at a large size: every line of the
// page is there, anti-aliased, and nothing is drawn off the lines; F2 switches between the looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/program_harness.h"
#include "support/sharp_picture.h"
#include "support/window_session.h"

namespace {

// A line of the page in the window's pixels.
struct Segment {
  double ax, ay, bx, by;
  Rgb colour;
};

double Distance(const Segment& s, double x, double y) {
  const double dx = s.bx - s.ax, dy = s.by - s.ay;
  const double length2 = dx * dx + dy * dy;
  const double t =
      length2 > 0 ? std::clamp(((x - s.ax) * dx + (y - s.ay) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(x - s.ax - t * dx, y - s.ay - t * dy);
}

// The page's lines where a 4:3 screen area of the window shows them: the centre of page pixel
// (i, j) at the centre of its block.
std::vector<Segment> SegmentsIn(const Adapter& adapter, int width, int height) {
  int areaX = 0, areaY = 0, areaWidth = width, areaHeight = height;
  if (width * 3 > height * 4) {
    areaWidth = height * 4 / 3;
    areaX = (width - areaWidth) / 2;
  } else {
    areaHeight = width * 3 / 4;
    areaY = (height - areaHeight) / 2;
  }
  const double sx = static_cast<double>(areaWidth) / adapter.ShownMode()->width;
  const double sy = static_cast<double>(areaHeight) / adapter.ShownMode()->height;
  std::vector<Segment> segments;
  for (const PageLine& line : adapter.ShownLines()) {
    segments.push_back({areaX + (line.from.x + 0.5) * sx, areaY + (line.from.y + 0.5) * sy,
                        areaX + (line.to.x + 0.5) * sx, areaY + (line.to.y + 0.5) * sy,
                        adapter.Palette()[line.colour]});
  }
  return segments;
}

bool Inked(Rgb c) { return c.r > 24 || c.g > 24 || c.b > 24; }

struct SmoothCheck {
  int inked = 0;
  int blended = 0;  // inked in a colour of no line: between a line's colour and another
  int missing = 0;  // lines with a point along them not inked
  int stray = 0;    // inked pixels farther from every line than its width reaches
};

SmoothCheck Check(const RgbPicture& shot, const std::vector<Segment>& segments, double reach) {
  SmoothCheck check;
  for (const Segment& s : segments) {
    const double length = std::hypot(s.bx - s.ax, s.by - s.ay);
    const int samples = static_cast<int>(length / 4);
    for (int i = 1; i < samples; ++i) {
      const double t = static_cast<double>(i) / samples;
      const int x = static_cast<int>(s.ax + t * (s.bx - s.ax));
      const int y = static_cast<int>(s.ay + t * (s.by - s.ay));
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
      if (!Inked(shot.At(x, y))) {
        ++check.missing;
        break;
      }
    }
  }
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const Rgb c = shot.At(x, y);
      if (!Inked(c)) continue;
      ++check.inked;
      if (std::none_of(segments.begin(), segments.end(),
                       [&](const Segment& s) { return s.colour == c; })) {
        ++check.blended;
      }
      const bool near = std::any_of(segments.begin(), segments.end(), [&](const Segment& s) {
        return Distance(s, x + 0.5, y + 0.5) <= reach;
      });
      if (!near) ++check.stray;
    }
  }
  return check;
}

}  // namespace

class WindowSmoothTest : public WindowSession {};

TEST_F(WindowSmoothTest, TheSmoothLookDrawsEveryLineAntiAliasedAndNothingElseAndF2Switches) {
  // The perspective view with the axes and the binocular pair in the VGA's 640 x 350 mode.
  const std::string keys = "{Enter}P7B";
  ProgramRun page = RunScript(keys, AdapterKind::Vga);
  ASSERT_TRUE(page.adapter->ShownLines().complete);
  StartViewer({"--display=window", "--look=smooth"});
  ASSERT_TRUE(xvfb_.Run({"xdotool", "windowsize", std::to_string(window_), "1200", "900"}));
  ASSERT_TRUE(Type({"Return", "P", "7", "B"}));

  // Lines 2.2 screen pixels wide here (1.88 across and 2.57 down for each page pixel): no ink
  // reaches farther than half that and the pixel's own half diagonal.
  const double reach = 2.2 / 2 + 0.5 + 0.75;
  SmoothCheck smooth;
  const RgbPicture shot = AwaitScreen([&](const RgbPicture& s) {
    if (s.width != 1200 || s.height != 900) return false;
    smooth = Check(s, SegmentsIn(*page.adapter, s.width, s.height), reach);
    return smooth.missing == 0 && smooth.stray == 0 && smooth.inked > 0;
  });
  ASSERT_EQ(shot.width, 1200);
  EXPECT_EQ(smooth.missing, 0) << "lines of the page not drawn";
  EXPECT_EQ(smooth.stray, 0) << "of " << smooth.inked << " inked pixels, off the lines";
  // Anti-aliased: many pixels along the lines hold colours between a line's and the background.
  EXPECT_GT(smooth.blended * 5, smooth.inked)
      << smooth.blended << " of " << smooth.inked << " inked pixels blended";

  // F2: the PC's pixels, the headless picture of the same keys scaled sharply to the window.
  ASSERT_TRUE(Type({"F2"}));
  const RgbPicture pixels = SharplyScaled(HeadlessPicture(keys), 1200, 900);
  const auto pcLook = [&](const RgbPicture& s) { return s == pixels; };
  EXPECT_TRUE(pcLook(AwaitScreen(pcLook)));
  // And back.
  ASSERT_TRUE(Type({"F2"}));
  const RgbPicture again = AwaitScreen([&](const RgbPicture& s) { return !pcLook(s); });
  EXPECT_FALSE(pcLook(again));
  ASSERT_TRUE(Type({"q"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
}
