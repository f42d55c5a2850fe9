// The area of the shown picture that may differ from what a viewer took before: never too small
// after any sequence of the adapter's operations, and no larger than where either picture is lit.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "pc/adapter.h"

namespace {

// A viewer's own copy of the last picture it took, kept pixel for pixel.
struct Viewer {
  // The one field the adapter sees: TakeShownPage judges against it. The fields below are the
  // test's independent record of the same picture, so the two must be reset together.
  ShownPageCopy copy;
  // False until the first picture is taken, and again once no mode is shown or the copy is
  // forgotten. While false, only the whole page is accepted as the area.
  bool holds = false;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::array<Rgb, 16> palette{};
};

// The right and bottom edges are exclusive, so an area of no width or height holds no pixel and
// every change then counts as outside it.
bool Inside(const PageArea& area, int x, int y) {
  return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

// Takes the shown page into the viewer, checking the area against the viewer's copy. Returns
// false after the first fault.
bool TakeAndCheck(const Adapter& adapter, Viewer& viewer, const std::string& context) {
  const PageArea area = adapter.TakeShownPage(viewer.copy);
  const GraphicsMode* mode = adapter.ShownMode();
  if (mode == nullptr) {
    EXPECT_TRUE(area.Empty()) << context;
    viewer.holds = false;
    return area.Empty();
  }
  const PageArea whole{0, 0, mode->width, mode->height};
  if (!area.Empty()) {
    EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.x + area.width <= mode->width &&
                area.y + area.height <= mode->height)
        << context << ": the area leaves the page";
  }
  const std::uint8_t* shown = adapter.ShownPixels();
  // Size is compared before any pixel, since the loop below uses one index for both pictures and
  // that only works at equal width and height. A new palette alters the look of pixels whose
  // stored numbers stayed the same.
  if (!viewer.holds || viewer.width != mode->width || viewer.height != mode->height ||
      viewer.palette != adapter.Palette()) {
    EXPECT_EQ(area, whole) << context << ": a new picture, mode or palette is not new all over";
    if (area != whole) return false;
  } else {
    for (int y = 0; y < mode->height; ++y) {
      for (int x = 0; x < mode->width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * mode->width + x);
        // One-sided: an unchanged pixel inside the area passes, so this finds areas that are too
        // small. How tight they are is checked by the flipped pages test.
        if (Inside(area, x, y) || shown[i] == viewer.pixels[i]) continue;
        ADD_FAILURE() << context << ": pixel " << x << "," << y << " changed outside " << area.x
                      << "," << area.y << " " << area.width << "x" << area.height;
        return false;
      }
    }
  }
  viewer.holds = true;
  viewer.width = mode->width;
  viewer.height = mode->height;
  viewer.pixels.assign(shown, shown + mode->width * mode->height);
  viewer.palette = adapter.Palette();
  return true;
}

TEST(ShownPageArea, HoldsEveryPixelThatChangedAfterAnySequenceOfOperations) {
  struct Card {
    AdapterKind kind;
    int memoryKB;
  };
  const Card cards[] = {{AdapterKind::Vga, 256}, {AdapterKind::Vga, 512}, {AdapterKind::Cga, 16}};
  for (const Card& card : cards) {
    // Fixed seeds make a failure repeatable in the same build from the card, seed and step in its
    // message.
    for (unsigned seed = 1; seed <= 12; ++seed) {
      std::mt19937 random(seed);
      // Gives 0 to n - 1; n must be above 0, as the remainder by zero is undefined.
      const auto below = [&](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
      };
      Adapter adapter(card.kind, card.memoryKB);
      std::vector<int> modes;
      for (int mode : {18, 16, 4, 6}) {
        if (adapter.HasMode(mode)) modes.push_back(mode);
      }
      adapter.SetMode(modes[static_cast<std::size_t>(below(static_cast<int>(modes.size())))]);
      // Three viewers that take pages at their own times; the last one forgets now and then.
      std::array<Viewer, 3> viewers;
      for (int step = 0; step < 1500; ++step) {
        const std::string context = "card " + std::to_string(static_cast<int>(card.kind)) +
                                    ", seed " + std::to_string(seed) + ", step " +
                                    std::to_string(step);
        // Null after SetMode(-1). The stand-by size keeps the arguments of `below` positive, so
        // lines are also attempted while no mode is set.
        const GraphicsMode* mode = adapter.Mode();
        const int width = mode != nullptr ? mode->width : 640;
        const int height = mode != nullptr ? mode->height : 480;
        // One number picks the operation by rising limits: 31 to 43 is a viewer's take, 13 steps
        // in 100, and 44 to 99 a line, 56 in 100.
        const int choice = below(100);
        if (choice < 2) {
          adapter.SetMode(
              below(4) == 0
                  ? -1
                  : modes[static_cast<std::size_t>(below(static_cast<int>(modes.size())))]);
        } else if (choice < 8) {
          // Chosen apart from the visual page, so drawing falls sometimes on the shown page and
          // sometimes on a hidden one that is flipped to later.
          adapter.SetActivePage(below(adapter.PageCount()));
        } else if (choice < 16) {
          adapter.SetVisualPage(below(adapter.PageCount()));
        } else if (choice < 22) {
          adapter.SetColour(below(16));
        } else if (choice < 26) {
          adapter.ClearActivePage();
        } else if (choice < 28) {
          adapter.SetBackground(below(3) == 0 ? 0x0000AA : 0);
        } else if (choice < 30) {
          adapter.SelectPalette(below(4));
        } else if (choice < 31) {
          if (adapter.ShownMode() != nullptr) {
            const GraphicsMode* shown = adapter.ShownMode();
            // Writes into the page's memory without any drawing call, so the area has to cover
            // changes made through this pointer too.
            adapter.PagePixels(below(adapter.PageCount()))[below(shown->width * shown->height)] =
                static_cast<std::uint8_t>(below(16));
          }
        } else if (choice < 44) {
          Viewer& viewer = viewers[static_cast<std::size_t>(below(3))];
          if (&viewer == &viewers[2] && below(4) == 0) {
            viewer.copy.Forget();
            // Cleared along with the copy, so that the check demands the whole page at this take.
            viewer.holds = false;
          }
          ASSERT_TRUE(TakeAndCheck(adapter, viewer, context));
        } else {
          // Mostly short lines on the page, as a frame draws; some leave it.
          const int reach = below(5) == 0 ? width : 40;
          const int x = below(width), y = below(height);
          // With x = 10 and a reach of 40 the end lies from -30 to 50; a margin of 60 lets -30
          // stand, a margin of 0 pulls it to 0.
          const int margin = below(6) == 0 ? 60 : 0;
          adapter.MoveTo(x, y);
          adapter.LineTo(
              std::clamp(x + below(2 * reach + 1) - reach, -margin, width - 1 + margin),
              std::clamp(y + below(2 * reach + 1) - reach, -margin, height - 1 + margin));
        }
      }
    }
  }
}

// Where the lines of the picture lie: their end points' box.
PageArea BoxOf(std::initializer_list<std::array<int, 4>> lines) {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  for (const auto& l : lines) {
    left = std::min({left, l[0], l[2]});
    right = std::max({right, l[0], l[2]});
    top = std::min({top, l[1], l[3]});
    bottom = std::max({bottom, l[1], l[3]});
  }
  // End points are lit themselves, hence the + 1: x from 100 to 200 and y from 40 to 90 give
  // 100,40 101x51.
  return PageArea{left, top, right - left + 1, bottom - top + 1};
}

// Edges here are already exclusive, so nothing is added. Both areas must be non-empty: an empty
// one at 0,0 would drag the box to the corner.
PageArea HoldingBoth(const PageArea& a, const PageArea& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return PageArea{left, top, right - left, bottom - top};
}

void DrawOnPage(Adapter& adapter, int page, std::initializer_list<std::array<int, 4>> lines) {
  adapter.SetActivePage(page);
  adapter.ClearActivePage();
  for (const auto& l : lines) {
    adapter.MoveTo(l[0], l[1]);
    adapter.LineTo(l[2], l[3]);
  }
  // Flipped last, so a page that was hidden comes into view finished; one already shown is cleared
  // and redrawn in view.
  adapter.SetVisualPage(page);
}

TEST(ShownPageArea, IsWhereEitherPictureIsLitOnFlippedPages) {
  Adapter adapter(AdapterKind::Vga, 256);
  ASSERT_TRUE(adapter.SetMode(16));
  // `window` takes after every flip, while `slow` misses the second picture.
  ShownPageCopy window, slow;
  const PageArea whole{0, 0, 640, 350};
  EXPECT_EQ(adapter.TakeShownPage(window), whole) << "a viewer's first picture";
  EXPECT_EQ(adapter.TakeShownPage(window), PageArea{}) << "both blank";

  const auto first = {std::array{100, 50, 200, 80}, std::array{150, 40, 120, 90}};
  const auto second = {std::array{300, 200, 320, 260}};
  const auto third = {std::array{10, 300, 30, 340}, std::array{20, 310, 40, 320}};
  DrawOnPage(adapter, 1, first);
  // The picture taken before was blank, so the new lines alone bound the area.
  EXPECT_EQ(adapter.TakeShownPage(window), BoxOf(first));
  EXPECT_EQ(adapter.TakeShownPage(slow), whole);
  DrawOnPage(adapter, 0, second);
  // The first picture's box counts as well, because its lines must vanish from the viewer's copy.
  EXPECT_EQ(adapter.TakeShownPage(window), HoldingBoth(BoxOf(first), BoxOf(second)));
  DrawOnPage(adapter, 1, third);
  EXPECT_EQ(adapter.TakeShownPage(window), HoldingBoth(BoxOf(second), BoxOf(third)));
  // A viewer that skipped a page: what it took then against what is shown now.
  EXPECT_EQ(adapter.TakeShownPage(slow), HoldingBoth(BoxOf(first), BoxOf(third)));
  // Not empty although no pixel differs: the area comes from where the pictures are lit, not from
  // comparing them.
  EXPECT_EQ(adapter.TakeShownPage(window), BoxOf(third)) << "the same picture again";

  // A palette change, a mode change and a forgotten copy: all of the picture.
  adapter.SetBackground(0x0000AA);
  EXPECT_EQ(adapter.TakeShownPage(window), whole);
  // The take before recorded the new palette, so the area shrinks to the lit box again.
  EXPECT_EQ(adapter.TakeShownPage(window), BoxOf(third));
  window.Forget();
  EXPECT_EQ(adapter.TakeShownPage(window), whole);
  ASSERT_TRUE(adapter.SetMode(18));
  EXPECT_EQ(adapter.TakeShownPage(window), (PageArea{0, 0, 640, 480}));

  // One page, cleared and drawn again while it is shown.
  DrawOnPage(adapter, 0, first);
  EXPECT_EQ(adapter.TakeShownPage(window), BoxOf(first));
  DrawOnPage(adapter, 0, second);
  // Clearing removed the first lines from this same page, yet the area still has to reach where
  // they were.
  EXPECT_EQ(adapter.TakeShownPage(window), HoldingBoth(BoxOf(first), BoxOf(second)));
}

TEST(ShownPageArea, IsEmptyBeforeAnyGraphicsMode) {
  Adapter adapter(AdapterKind::Vga, 256);
  ShownPageCopy copy;
  EXPECT_TRUE(adapter.TakeShownPage(copy).Empty());
}

}  // namespace
