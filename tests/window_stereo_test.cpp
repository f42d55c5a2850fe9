// The binocular pair side by side in the window, end to end on a private Xvfb display: the 8:3
// pair fitted and centred shows the headless pair of the same keys, F3 swaps its halves and then
// gives back the two-colour picture, and the smooth look draws both halves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/sharp_picture.h"
#include "support/window_session.h"

namespace {

struct Area {
  int x, y, width, height;
};

// Where a screen of aspect w:h stands, fitted and centred, in a window of this size.
Area FittedArea(int width, int height, int aspectWidth, int aspectHeight) {
  if (width * aspectHeight > height * aspectWidth) {
    const int w = height * aspectWidth / aspectHeight;
    return {(width - w) / 2, 0, w, height};
  }
  const int h = width * aspectHeight / aspectWidth;
  return {0, (height - h) / 2, width, h};
}

// The share of pixels, lit in the picture (scaled sharply into the area) or at the centre of its
// scaled place in the window, that differ; 1 when nothing is lit.
double Differing(const RgbPicture& shot, const RgbPicture& picture, const Area& area) {
  int lit = 0, differing = 0;
  const RgbPicture scaled = SharplyScaled(picture, area.width, area.height);
  for (int y = 0; y < picture.height; ++y) {
    const int wy = area.y + (2 * y + 1) * area.height / (2 * picture.height);
    for (int x = 0; x < picture.width; ++x) {
      const int wx = area.x + (2 * x + 1) * area.width / (2 * picture.width);
      const Rgb expected = scaled.At(wx - area.x, wy - area.y);
      const Rgb seen = shot.At(wx, wy);
      if (!Lit(expected) && !Lit(seen)) continue;
      ++lit;
      differing += expected != seen;
    }
  }
  return lit == 0 ? 1.0 : static_cast<double>(differing) / lit;
}

bool LitIn(const RgbPicture& shot, const Area& area) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      if (Lit(shot.At(x, y))) return true;
    }
  }
  return false;
}

bool LitOutside(const RgbPicture& shot, const Area& area) {
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool inside =
          x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      if (!inside && Lit(shot.At(x, y))) return true;
    }
  }
  return false;
}

// A picture shown smaller than its size in `area`: its lit pixels each with a lit window pixel
// where it falls, give or take one, and no window pixel in a colour of none of the picture pixels
// it stands for. The count of those that fail; -1 when nothing is lit.
int UnfaithfulPixels(const RgbPicture& shot, const RgbPicture& picture, const Area& area) {
  const int w = picture.width, h = picture.height;
  const auto litIn = [](const RgbPicture& p, int x0, int x1, int y0, int y1, const Rgb* colour) {
    for (int y = std::max(y0, 0); y <= std::min(y1, p.height - 1); ++y) {
      for (int x = std::max(x0, 0); x <= std::min(x1, p.width - 1); ++x) {
        if (colour != nullptr ? p.At(x, y) == *colour : Lit(p.At(x, y))) return true;
      }
    }
    return false;
  };
  int lit = 0, wrong = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!Lit(picture.At(x, y))) continue;
      ++lit;
      wrong += !litIn(shot, area.x + x * area.width / w - 1,
                      area.x + ((x + 1) * area.width - 1) / w + 1, area.y + y * area.height / h - 1,
                      area.y + ((y + 1) * area.height - 1) / h + 1, nullptr);
    }
  }
  const std::vector<Rgb> colours = ColoursOf(picture);
  for (int wy = area.y; wy < area.y + area.height; ++wy) {
    for (int wx = area.x; wx < area.x + area.width; ++wx) {
      const Rgb colour = shot.At(wx, wy);
      if (!Lit(colour)) continue;
      // A blend where the area is larger than the picture on the other side stands for lit ones.
      wrong += !litIn(
          picture, (wx - area.x) * w / area.width - 1, ((wx - area.x + 1) * w - 1) / area.width + 1,
          (wy - area.y) * h / area.height - 1, ((wy - area.y + 1) * h - 1) / area.height + 1,
          Among(colours, colour) ? &colour : nullptr);
    }
  }
  return lit == 0 ? -1 : wrong;
}

}  // namespace

class WindowStereoTest : public WindowSession {
 protected:
  RgbPicture HeadlessPair(const std::string& keys, const std::string& layout) {
    const std::string png = Path("pair.png");
    const ProcessRun run =
        RunVeltor({"--keys=" + keys, "--binocular=" + layout, "--png=" + png}, Headless());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return ReadPng(png).value_or(RgbPicture{});
  }
};

TEST_F(WindowStereoTest, ThePairFillsAnEightByThreeAreaAndF3CyclesTheLayouts) {
  const std::string keys = "{Enter}12PB";
  const RgbPicture crossed = HeadlessPair(keys, "cross-eyed");
  const RgbPicture parallel = HeadlessPair(keys, "parallel");
  const RgbPicture colours = HeadlessPicture(keys);
  ASSERT_EQ(crossed.width, 2 * colours.width);

  StartViewer({"--display=window", "--binocular=cross-eyed"});
  // The whole display's width, where the pair's pixels are the page's own.
  ASSERT_TRUE(xvfb_.Run({"xdotool", "windowmove", std::to_string(window_), "0", "0"}));
  ASSERT_TRUE(xvfb_.Run({"xdotool", "windowsize", std::to_string(window_), "1280", "640"}));
  ASSERT_TRUE(Type({"Return", "1", "2", "p", "b"}));
  const auto pairArea = [](const RgbPicture& s) { return FittedArea(s.width, s.height, 8, 3); };
  const auto singleArea = [](const RgbPicture& s) { return FittedArea(s.width, s.height, 4, 3); };
  const auto shows = [](const RgbPicture& picture, auto area) {
    return [&picture, area](const RgbPicture& s) {
      return s.width == 1280 && s.height == 640 && Differing(s, picture, area(s)) < 0.01 &&
             !LitOutside(s, area(s));
    };
  };
  RgbPicture shot = AwaitScreen(shows(crossed, pairArea));
  EXPECT_TRUE(shows(crossed, pairArea)(shot)) << Differing(shot, crossed, pairArea(shot));

  // Smaller than the pair: no line lost.
  ASSERT_TRUE(xvfb_.Run({"xdotool", "windowsize", std::to_string(window_), "800", "500"}));
  const auto faithful = [&](const RgbPicture& s) {
    return s.width == 800 && UnfaithfulPixels(s, crossed, pairArea(s)) == 0 &&
           !LitOutside(s, pairArea(s));
  };
  shot = AwaitScreen(faithful);
  EXPECT_TRUE(faithful(shot)) << UnfaithfulPixels(shot, crossed, pairArea(shot));
  ASSERT_TRUE(xvfb_.Run({"xdotool", "windowsize", std::to_string(window_), "1280", "640"}));

  ASSERT_TRUE(Type({"F3"}));
  shot = AwaitScreen(shows(parallel, pairArea));
  EXPECT_TRUE(shows(parallel, pairArea)(shot)) << Differing(shot, parallel, pairArea(shot));

  ASSERT_TRUE(Type({"F3"}));
  shot = AwaitScreen(shows(colours, singleArea));
  EXPECT_TRUE(shows(colours, singleArea)(shot)) << Differing(shot, colours, singleArea(shot));

  // Smooth, cross-eyed again: both halves inked, nothing outside the pair, not the PC's pixels.
  ASSERT_TRUE(Type({"F2", "F3"}));
  const auto smoothPair = [&](const RgbPicture& s) {
    const Area pair = pairArea(s);
    const Area left{pair.x, pair.y, pair.width / 2, pair.height};
    const Area right{pair.x + pair.width / 2, pair.y, pair.width / 2, pair.height};
    return LitIn(s, left) && LitIn(s, right) && !LitOutside(s, pair) &&
           Differing(s, crossed, pair) > 0.01;
  };
  shot = AwaitScreen(smoothPair);
  EXPECT_TRUE(smoothPair(shot));

  // Without the pair the window shows the page as it is, 4:3.
  ASSERT_TRUE(Type({"b"}));
  const auto single = [&](const RgbPicture& s) {
    return !LitOutside(s, singleArea(s)) && LitIn(s, singleArea(s));
  };
  shot = AwaitScreen(single);
  EXPECT_TRUE(single(shot));

  ASSERT_TRUE(Type({"q"}));
  EXPECT_EQ(viewer_.Wait(kPatience), 0);
}
