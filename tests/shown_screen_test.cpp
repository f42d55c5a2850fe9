// The screen to show: page or pair and which half is which, the shape, the look, the picture a
// file keeps against the one on view, and the changed area a viewer builds its copy from.
#include "present/shown_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "support/program_harness.h"

namespace {

constexpr LineImage kFirst = LineImage::Ordinary;
constexpr LineImage kSecond = LineImage::Second;

struct Case {
  const char* script;
  ScreenSource source;
  BinocularLayout layout;
  bool smooth;
  bool graphics;
  int halves;  // 0 none, 1 the second image on the left (cross-eyed), 2 on the right (parallel)
  int widths;  // the picture's width in pages
  bool drawsLines;
};

TEST(ShownScreen, PageOrPairHalvesShapeAndLookAreDecidedFromTheRequest) {
  using enum ScreenSource;
  using enum BinocularLayout;
  const Case cases[] = {
      // The intro's text screen is never paired, widened or drawn as lines.
      {"", Monitor, CrossEyed, true, false, 0, 1, false},
      {"", KeptSteadyWidth, CrossEyed, false, false, 0, 1, false},
      // A page without the pair: only a recording in a side-by-side layout keeps the pair's width.
      {"{Enter}12", Monitor, CrossEyed, false, true, 0, 1, false},
      {"{Enter}12", Kept, Parallel, false, true, 0, 1, false},
      {"{Enter}12", KeptSteadyWidth, CrossEyed, false, true, 0, 2, false},
      {"{Enter}12", KeptSteadyWidth, Colours, false, true, 0, 1, false},
      {"{Enter}12", Monitor, Colours, true, true, 0, 1, true},
      // The pair: side by side in either layout, over each other in two colours.
      {"{Enter}12B", Monitor, CrossEyed, false, true, 1, 2, false},
      {"{Enter}12B", Monitor, Parallel, false, true, 2, 2, false},
      {"{Enter}12B", Monitor, Colours, false, true, 0, 1, false},
      {"{Enter}12B", Kept, CrossEyed, false, true, 1, 2, false},
      {"{Enter}12B", KeptSteadyWidth, Parallel, false, true, 2, 2, false},
      {"{Enter}12B", Monitor, Parallel, true, true, 2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SCOPED_TRACE(static_cast<int>(c.source) * 100 + static_cast<int>(c.layout) * 10 + c.smooth);
    ProgramRun run = RunScript(c.script);
    const Adapter& adapter = *run.adapter;
    const ScreenRequest request{c.source, c.layout, c.smooth};
    ScreenComposer composer;
    const ShownScreen outline = ScreenComposer::Outline(adapter, request);
    const ShownScreen screen = composer.Take(adapter, request);
    for (const ShownScreen* s : {&outline, &screen}) {
      EXPECT_EQ(s->graphics, c.graphics);
      EXPECT_EQ(s->text != nullptr, !c.graphics);
      EXPECT_EQ(s->drawsLines, c.drawsLines);
      ASSERT_EQ(s->halves.has_value(), c.halves != 0);
      if (c.halves != 0) {
        const std::array<LineImage, 2> left =
            c.halves == 1 ? std::array{kSecond, kFirst} : std::array{kFirst, kSecond};
        EXPECT_EQ(*s->halves, left);
      }
      EXPECT_EQ(s->picture.width, c.widths * s->page.width);
      EXPECT_EQ(s->picture.height, s->page.height);
      // Two of the monitor's 4:3 screens for a picture two pages wide.
      EXPECT_EQ(s->aspectWidth * 3, s->aspectHeight * 4 * c.widths);
    }
    EXPECT_EQ(outline.picture.pixels, nullptr);
    if (c.drawsLines) {
      EXPECT_EQ(screen.picture.pixels, nullptr);
    } else {
      ASSERT_NE(screen.picture.pixels, nullptr);
      EXPECT_EQ(screen.picture.pixels == screen.page.pixels, c.widths == 1);
      EXPECT_EQ(screen.changed, (PageArea{0, 0, screen.picture.width, screen.picture.height}));
    }
  }
}

// Once the program has gone back to text, the monitor shows the text screen and a file keeps the
// last graphics page, with its pair.
TEST(ShownScreen, AfterTheLastGraphicsModeAFileKeepsItsPageAndTheMonitorShowsText) {
  ProgramRun run = RunScript("{Enter}12B");
  run.adapter->SetMode(-1);
  const ShownScreen onView =
      ScreenComposer::Outline(*run.adapter, {ScreenSource::Monitor, BinocularLayout::CrossEyed});
  EXPECT_FALSE(onView.graphics);
  EXPECT_FALSE(onView.halves.has_value());
  EXPECT_FALSE(onView.lines.complete);
  ScreenComposer composer;
  const ShownScreen kept =
      composer.Take(*run.adapter, {ScreenSource::Kept, BinocularLayout::CrossEyed});
  EXPECT_TRUE(kept.graphics);
  EXPECT_EQ(kept.text, nullptr);
  ASSERT_TRUE(kept.halves.has_value());
  EXPECT_EQ(kept.picture.width, 2 * run.adapter->LastPicture().width);
}

// A viewer that keeps its copy of the picture and writes only the changed area holds every
// picture exactly while the pair comes and goes.
TEST(ShownScreen, TheChangedAreaKeepsAViewersCopyExact) {
  for (const BinocularLayout layout : {BinocularLayout::Colours, BinocularLayout::CrossEyed}) {
    ScreenComposer composer;
    ShownPageCopy copy;
    std::vector<std::uint8_t> held;
    int heldWidth = 0;
    int pages = 0;
    int partial = 0;
    RunScript(
        "{Enter}1122B3344B55O66B77O88", AdapterKind::Vga, 0, false, [&](const Adapter& adapter) {
          if (::testing::Test::HasFatalFailure()) return;
          const ShownScreen screen = composer.Take(adapter, {ScreenSource::Monitor, layout}, &copy);
          const IndexedPicture& picture = screen.picture;
          if (picture.width != heldWidth ||
              held.size() != static_cast<std::size_t>(picture.width) * picture.height) {
            // A viewer of another size starts anew: the screen must say all of it changed.
            ASSERT_EQ(screen.changed, (PageArea{0, 0, picture.width, picture.height}));
            heldWidth = picture.width;
            held.assign(static_cast<std::size_t>(picture.width) * picture.height, 0xFF);
          }
          const PageArea& area = screen.changed;
          if (area.width * area.height < picture.width * picture.height) ++partial;
          for (int y = area.y; y < area.y + area.height; ++y) {
            std::memcpy(held.data() + static_cast<std::ptrdiff_t>(y) * picture.width + area.x,
                        picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.width + area.x,
                        static_cast<std::size_t>(area.width));
          }
          ASSERT_EQ(std::memcmp(held.data(), picture.pixels, held.size()), 0) << "page " << pages;
          ++pages;
        });
    EXPECT_GT(pages, 10);
    // Pages alone change in part; the pair is drawn anew each time.
    EXPECT_GT(partial, 0);
  }
}

}  // namespace
