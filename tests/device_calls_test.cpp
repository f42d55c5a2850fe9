// The order of the PC's operations the program calls: start-up, the choice of mode by adapter, the
// make-up of a frame, the page cycle, the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "control/video_mode.h"
#include "control/world_window.h"
#include "support/recorded_pc_operations.h"

namespace {

// The calls from the first SetActivePage of the n-th frame (0-based) to its SetVisualPage.
std::vector<PcCall> Frame(int n) {
  // Every test here starts from a fresh recording, and this cuts one frame out of it, so frame 0
  // is the one brought by the key pressed at the intro.
  const auto& calls = Recorded.calls;
  int seen = -1;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // The short circuit lets seen grow only at a SetActivePage. It starts at -1, so the first such
    // call makes it 0; for n = 1 the first is passed over and the second is taken.
    if (calls[i].name != "SetActivePage" || ++seen != n) continue;
    const auto end = std::find_if(calls.begin() + static_cast<long>(i), calls.end(),
                                  [](const PcCall& c) { return c.name == "SetVisualPage"; });
    // The + 1 keeps the SetVisualPage itself, so a frame begins and ends with its page calls,
    // which the tests reach as front() and back().
    return {calls.begin() + static_cast<long>(i), end + 1};
  }
  // A recording with n or fewer SetActivePage calls gives an empty list; the size checks in the
  // tests catch that before they index into it.
  return {};
}

int Count(const std::vector<PcCall>& calls, const std::string& name) {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const PcCall& c) { return c.name == name; }));
}

std::vector<int> ColoursOfLines(const std::vector<PcCall>& frame) {
  std::vector<int> colours;
  // Each line sets its colour anew, even when it does not change, so the list has one entry per
  // line and its size doubles as the line count.
  for (const auto& call : frame) {
    if (call.name == "SetColour") colours.push_back(call.a);
  }
  return colours;
}

}  // namespace

TEST(StartUp, RunsInItsFixedOrderAndDrawsNothingBeforeTheFirstCommand) {
  // The result tells whether the program quit. Here it is false, because the keys run out after
  // Enter.
  EXPECT_FALSE(RunRecorded({13}));
  const auto& calls = Recorded.calls;
  // 1 clear, 14 lines of text and the 9 calls listed below make 24; the first frame and the last
  // ReadKey follow. The check also keeps the range up to begin() + 24 inside the list.
  ASSERT_GE(calls.size(), 26u);
  EXPECT_EQ(calls[0].name, "ClearTextScreen");
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(calls[static_cast<std::size_t>(i)].name, "WriteLine");
  // The configuration is read back after each mode that is set: mode 18 is tried first and gives
  // way to 16 here, whereas a mode 18 with two pages is kept, as a test below shows.
  const std::vector<PcCall> expected = {
      {"ReadKey"},          {"GetVideoConfig"}, {"SetVideoMode", 18},       {"GetVideoConfig"},
      {"SetVideoMode", 16}, {"GetVideoConfig"}, {"SetBackgroundColour", 0}, {"SetActivePage", 1},
      {"ClearScreen", 0},
  };
  EXPECT_EQ(std::vector<PcCall>(calls.begin() + 15, calls.begin() + 24), expected);
  // This second ReadKey is the one that finds no key left.
  EXPECT_EQ(calls.back().name, "ReadKey");
}

TEST(StartUp, QuitAtTheIntroGivesTheModeBackAndDrawsNoFrame) {
  for (std::uint8_t key : {std::uint8_t{'q'}, std::uint8_t{'Q'}}) {
    EXPECT_TRUE(RunRecorded({key}));
    EXPECT_EQ(Count(Recorded.calls, "SetActivePage"), 0);
    EXPECT_EQ(Count(Recorded.calls, "LineTo"), 0);
    const auto modes = Recorded.Named("SetVideoMode");
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().a, -1);
    // The farewell has to follow the mode change, or it would be written to the graphics screen.
    // The recorded call carries no text, so the words are looked up in Recorded.lines.
    EXPECT_EQ(Recorded.calls.back(), (PcCall{"WriteLine"}));
    EXPECT_EQ(Recorded.lines.back(), "Thanks for using VELTOR");
  }
}

TEST(DisplaySelection, ChoosesModeColoursAndPaletteByAdapter) {
  struct Case {
    std::int16_t adapter;
    std::vector<int> modes;
    int main, second;
    bool palette;
  };
  // VGA is the only adapter with two modes, since it tries 18 before it settles for 16. The last
  // two rows use one colour, 3, for both images.
  const Case cases[] = {
      {kAdapterVga, {18, 16}, 1, 4, false}, {kAdapterEga, {16}, 1, 4, false},
      {kAdapterCga, {4}, 2, 1, true},       {kAdapterOlivetti, {4}, 2, 1, true},
      {kAdapterMcga, {4}, 2, 1, true},      {kAdapterHercules, {6}, 3, 3, false},
      {kAdapterMono, {6}, 3, 3, false},
  };
  for (const Case& c : cases) {
    RunRecorded({13}, c.adapter);
    std::vector<int> modes;
    for (const auto& call : Recorded.Named("SetVideoMode")) modes.push_back(call.a);
    EXPECT_EQ(modes, c.modes) << c.adapter;
    EXPECT_EQ(MainColour, c.main) << c.adapter;
    EXPECT_EQ(SecondColour, c.second) << c.adapter;
    EXPECT_EQ(AxisColour, 3);
    const auto& calls = Recorded.calls;
    const auto mode = std::find(calls.begin(), calls.end(), PcCall{"SetVideoMode", c.modes[0]});
    const auto palette = std::find(calls.begin(), calls.end(), PcCall{"SelectPalette", 0});
    EXPECT_EQ(palette != calls.end(), c.palette) << c.adapter;
    // Without a palette call the iterator is calls.end() and there is no order to check. With one,
    // the mode must be set first.
    if (c.palette) {
      EXPECT_LT(mode, palette);
    }
  }
}

TEST(DisplaySelection, VgaKeepsTheTallModeWhenItHasTwoPages) {
  RunRecorded({13}, kAdapterVga, [](int mode, std::int16_t adapter) {
    VideoConfig c{};
    c.adapter = adapter;
    c.pixelWidth = 640;
    c.pixelHeight = mode == 18 ? 480 : 350;
    c.pageCount = 2;
    return c;
  });
  // The configuration function reports two pages for any mode, so 18 is kept and 16 never tried.
  // The height depends on the mode, so 480 proves which one the sizes were taken from, and two
  // pages give lastPage 1.
  const auto modes = Recorded.Named("SetVideoMode");
  ASSERT_EQ(modes.size(), 1u);
  EXPECT_EQ(modes[0].a, 18);
  EXPECT_EQ(ScreenSize.height, 480);
  EXPECT_EQ(DisplayPages.lastPage, 1);
}

TEST(DisplaySelection, AnUnknownAdapterSetsNoModeAndRunsOn) {
  RunRecorded({13}, 0);
  EXPECT_TRUE(Recorded.Named("SetVideoMode").empty());
  // The single frame for Enter is still drawn, though no case matched adapter 0.
  EXPECT_EQ(Count(Recorded.calls, "SetVisualPage"), 1);
}

TEST(Frame, FlatViewWithoutAxesIsAClearAnd288LinesInTheMainColour) {
  RunRecorded({'o'});
  // The key at the intro is already a command, so the axes are off in the very first frame.
  const auto frame = Frame(0);
  ASSERT_GE(frame.size(), 3u);
  EXPECT_EQ(frame[1], (PcCall{"ClearScreen", 0}));
  EXPECT_EQ(Count(frame, "LineTo"), 288);
  EXPECT_EQ(Count(frame, "MoveTo"), 288);
  const auto colours = ColoursOfLines(frame);
  EXPECT_TRUE(std::all_of(colours.begin(), colours.end(), [](int c) { return c == 1; }));
  // Every line is a colour, a move and one line-to.
  for (std::size_t i = 2; i + 1 < frame.size(); i += 3) {
    // Index 2 skips the page call and the clear, and the loop's bound leaves out the closing
    // SetVisualPage: 2 + 288 * 3 + 1 = 867 calls, with the last triple at 863 to 865.
    EXPECT_EQ(frame[i].name, "SetColour");
    EXPECT_EQ(frame[i + 1].name, "MoveTo");
    EXPECT_EQ(frame[i + 2].name, "LineTo");
  }
}

TEST(Frame, AxesComeAfterTheWireframeAndTheSecondImageLastOfAll) {
  for (std::uint8_t perspective : {std::uint8_t{13}, std::uint8_t{'p'}}) {
    // Enter leaves the flat view and p turns on perspective. Either brings frame 0; the first b
    // then adds the second image in frame 1 and the second b removes it in frame 2.
    RunRecorded({perspective, 'b', 'b'});
    const auto plain = ColoursOfLines(Frame(0));
    // 288 lines of the wireframe and 4 of the axes.
    ASSERT_EQ(plain.size(), 292u);
    EXPECT_TRUE(std::all_of(plain.begin(), plain.begin() + 288, [](int c) { return c == 1; }));
    EXPECT_TRUE(std::all_of(plain.begin() + 288, plain.end(), [](int c) { return c == 3; }));

    const auto paired = Frame(1);
    const auto colours = ColoursOfLines(paired);
    ASSERT_EQ(colours.size(), 292u + 288u);
    EXPECT_TRUE(std::all_of(colours.begin() + 292, colours.end(), [](int c) { return c == 4; }));
    // A second clear would wipe the first image before the pair is shown.
    EXPECT_EQ(Count(paired, "ClearScreen"), 1);
    EXPECT_EQ(paired.back().name, "SetVisualPage");

    // Toggled off again: the next frame has no second image, in the main colour again.
    EXPECT_EQ(ColoursOfLines(Frame(2)), plain);
  }
}

TEST(Frame, PagesCycleThroughEveryPageAndShowTheOneJustDrawn) {
  struct Case {
    int pageCount;
    std::vector<int> pages;
  };
  // The first frame goes to page 1 and the number wraps after the last page, so 3 pages give 1, 2,
  // 0, 1. With a count of 1 or 0 there is only page 0 to draw on and show.
  const Case cases[] = {{2, {1, 0, 1, 0}}, {1, {0, 0, 0, 0}}, {0, {0, 0, 0, 0}}, {3, {1, 2, 0, 1}}};
  for (const Case& c : cases) {
    // Being static, the variable can be read by the lambda below without a capture.
    static int pageCount;
    pageCount = c.pageCount;
    RunRecorded({13, '1', '2', '3'}, kAdapterEga, [](int, std::int16_t adapter) {
      VideoConfig config{};
      config.adapter = adapter;
      config.pixelWidth = 640;
      config.pixelHeight = 350;
      config.pageCount = static_cast<std::int16_t>(pageCount);
      return config;
    });
    std::vector<int> active, visual;
    for (const auto& call : Recorded.Named("SetActivePage")) active.push_back(call.a);
    for (const auto& call : Recorded.Named("SetVisualPage")) visual.push_back(call.a);
    EXPECT_EQ(active, c.pages) << c.pageCount;
    EXPECT_EQ(visual, c.pages) << c.pageCount;
  }
}

TEST(KeyLoop, AKeyWithoutCharacterCodeBringsOneFrameAndItsSecondCodeIsNoCommand) {
  // Cursor-up (0, 72 = "H") and cursor-right (0, 77 = "M"): one frame each, no rotation, no movie.
  RunRecorded({13, 0, 72, 0, 77});
  // One frame for Enter and one for each cursor key. Were the second codes taken as commands, H
  // would add a frame and M would add the whole movie.
  EXPECT_EQ(Count(Recorded.calls, "SetVisualPage"), 3);
  auto first = Frame(0), second = Frame(1);
  // Only the page differs between the frames.
  first.front() = second.front();
  // The page number stands in the first and last call only. With both made equal, any rotation
  // would still show up as different MoveTo and LineTo points.
  first.back() = second.back();
  EXPECT_EQ(first, second);
}

TEST(KeyLoop, TheMovieShowsItsFramesThenTheDriversOwn) {
  RunRecorded({'m'});
  // 11 runs of 179 steps make 1969, and the key loop draws one frame after the movie returns.
  EXPECT_EQ(Count(Recorded.calls, "SetVisualPage"), 1969 + 1);
  // One read for m and one that finds the keys used up: the movie itself reads none.
  EXPECT_EQ(Count(Recorded.calls, "ReadKey"), 2);
}

TEST(Frame, EachLineHandsOnItsPointsBeforeRoundingAndItsImage) {
  // The binocular pair with the axes, flat and in perspective.
  RunRecorded({'b', 'p'});
  std::vector<LineImage> images;
  // This index walks lineEnds in step with the calls, one entry for each MoveTo and each LineTo.
  std::size_t end = 0;
  for (const PcCall& call : Recorded.calls) {
    if (call.name != "MoveTo" && call.name != "LineTo") continue;
    ASSERT_LT(end, Recorded.lineEnds.size());
    const PcLineEnd& handed = Recorded.lineEnds[end++];
    // Rounding to the nearest pixel moves a coordinate by at most half a pixel, so an exact 100.4
    // may come with a call at 100 but not at 101.
    EXPECT_LE(std::abs(handed.exact.x - call.a), 0.5) << call.name << " " << handed.exact.x;
    EXPECT_LE(std::abs(handed.exact.y - call.b), 0.5) << call.name << " " << handed.exact.y;
    // Taking the image at the LineTo alone gives one entry per line instead of two.
    if (call.name == "LineTo") images.push_back(handed.image);
  }
  EXPECT_EQ(end, Recorded.lineEnds.size());
  // Each frame: the first image, the axes over it, then the second image.
  std::vector<LineImage> frame(288, LineImage::Ordinary);
  frame.insert(frame.end(), 4, LineImage::Axes);
  frame.insert(frame.end(), 288, LineImage::Second);
  // Two frames are expected, as b and p bring one each and the pair stays on under p: 2 * 580 =
  // 1160 lines.
  std::vector<LineImage> frames = frame;
  frames.insert(frames.end(), frame.begin(), frame.end());
  EXPECT_EQ(images, frames);
}
