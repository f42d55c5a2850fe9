// The lines each page keeps: drawn again with the adapter's line raster they give exactly the
// page, their exact end points round to the pixels drawn, each carries its image, and a page
// written by other means shows as pixels only.
#include "pc/page_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "render/display_state.h"
#include "support/program_harness.h"

namespace {

// The random-script test runs on each adapter listed here, while the other tests name the few they
// need. A failure there prints the enum's number, not its name.
constexpr AdapterKind kEveryAdapter[] = {
    AdapterKind::Vga,      AdapterKind::Ega,      AdapterKind::Mcga, AdapterKind::Cga,
    AdapterKind::Olivetti, AdapterKind::Hercules, AdapterKind::Mono};

// Keys of the command table (turns, body turns, the toggles, zoom, reset), at random.
std::string RandomScript(std::uint32_t seed, int keys) {
  // Neither M nor Q is among these keys, so a script does not start the movie or quit before its
  // last key.
  static const std::string kCommands = "123456asdfgh7890-=jkl;'[pbozurPBOZ";
  std::mt19937 random(seed);
  // Both bounds are inclusive, hence the size less one.
  std::uniform_int_distribution<std::size_t> pick(0, kCommands.size() - 1);
  std::string script = "{Enter}";
  for (int i = 0; i < keys; ++i) script += kCommands[pick(random)];
  return script;
}

// The buffer starts as all zeros, so it can equal the shown page only if every pixel of another
// value there comes from a recorded line. A graphics mode must be showing, since the mode pointer
// is dereferenced.
std::vector<std::uint8_t> Redrawn(const Adapter& adapter, const PageLines& lines) {
  const GraphicsMode& mode = *adapter.ShownMode();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(mode.width) * mode.height, 0);
  DrawPageLines(lines, pixels.data(), mode.width, mode.height);
  return pixels;
}

// Returns a copy, so the pixels may outlive the adapter they came from.
std::vector<std::uint8_t> Shown(const Adapter& adapter) {
  const GraphicsMode& mode = *adapter.ShownMode();
  return std::vector<std::uint8_t>(
      adapter.ShownPixels(),
      adapter.ShownPixels() + static_cast<std::ptrdiff_t>(mode.width) * mode.height);
}

int Count(const PageLines& lines, LineImage image) {
  int count = 0;
  for (const PageLine& line : lines) count += line.image == image ? 1 : 0;
  return count;
}

}  // namespace

TEST(PageLines, DrawnAgainTheyGiveEveryShownPageOfRandomScriptsOnEveryAdapter) {
  for (const AdapterKind kind : kEveryAdapter) {
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      int pages = 0;
      std::string failure;
      RunScript(RandomScript(seed, 150), kind, 0, false, [&](const Adapter& adapter) {
        // Counted before the early return, so the total stays right after a failure.
        ++pages;
        const PageLines lines = adapter.ShownLines();
        // Once a page has failed, later ones are skipped and the message names the first bad page.
        if (!failure.empty()) return;
        if (!lines.complete) {
          failure = "page " + std::to_string(pages) + " is not complete";
        } else if (Redrawn(adapter, lines) != Shown(adapter)) {
          failure = "page " + std::to_string(pages) + " differs from its lines";
        }
        for (const PageLine& line : lines) {
          // Exactly half a pixel still passes: an exact 29.5 drawn at pixel 30 differs by 0.5.
          if (std::abs(line.from.x - line.x0) > 0.5 || std::abs(line.from.y - line.y0) > 0.5 ||
              std::abs(line.to.x - line.x1) > 0.5 || std::abs(line.to.y - line.y1) > 0.5) {
            failure = "page " + std::to_string(pages) + ": an end point " +
                      std::to_string(line.from.x) + "," + std::to_string(line.from.y) + " / " +
                      std::to_string(line.to.x) + "," + std::to_string(line.to.y) +
                      " is more than half a pixel from its pixel";
            break;
          }
        }
      });
      // Guards against a run that shows few pages and so would pass with little compared.
      EXPECT_GT(pages, 100);
      EXPECT_EQ(failure, "") << "adapter " << static_cast<int>(kind) << ", seed " << seed;
    }
  }
}

TEST(PageLines, EachLineCarriesItsImageAlsoWhereBothImagesHaveOneColour) {
  struct Case {
    AdapterKind kind;
    const char* keys;
    int ordinary, axes, second;
  };
  // The axes are on at start; B adds the second image, O takes the axes away.
  const Case cases[] = {
      {AdapterKind::Vga, "{Enter}1", 288, 4, 0},
      {AdapterKind::Vga, "{Enter}B", 288, 4, 288},
      {AdapterKind::Vga, "{Enter}PBO", 288, 0, 288},
      {AdapterKind::Hercules, "{Enter}B", 288, 4, 288},
      {AdapterKind::Cga, "{Enter}PB", 288, 4, 288},
  };
  for (const Case& c : cases) {
    // The run is held in a variable because it owns the adapter read below.
    ProgramRun run = RunScript(c.keys, c.kind);
    const PageLines lines = run.adapter->ShownLines();
    EXPECT_TRUE(lines.complete) << c.keys;
    EXPECT_EQ(Count(lines, LineImage::Ordinary), c.ordinary) << c.keys;
    EXPECT_EQ(Count(lines, LineImage::Axes), c.axes) << c.keys;
    EXPECT_EQ(Count(lines, LineImage::Second), c.second) << c.keys;
    // A colour number above the mode's highest draws in the highest.
    const int highest = run.adapter->ShownMode()->colours - 1;
    // In a two-colour mode the highest number is 1, so colour constants of 1 or more all become 1,
    // and only the image field still tells the lines apart.
    for (const PageLine& line : lines) {
      const int colour = line.image == LineImage::Axes     ? AxisColour
                         : line.image == LineImage::Second ? SecondColour
                                                           : MainColour;
      // Stops at the first wrong line, as a page here can hold 288 + 4 + 288 = 580 of them.
      ASSERT_EQ(line.colour, std::min(colour, highest)) << c.keys;
    }
  }
}

TEST(PageLines, OneImageDrawnAloneIsThePictureWithoutTheOther) {
  // The first image and the axes of a binocular frame are the frame without the second image.
  for (const char* keys : {"{Enter}12j", "{Enter}P33k"}) {
    for (const AdapterKind kind : {AdapterKind::Vga, AdapterKind::Hercules}) {
      // The run is a temporary that ends with this statement; only the copied pixels remain.
      const std::vector<std::uint8_t> alone = Shown(*RunScript(keys, kind).adapter);
      // B comes last, so both runs reach the same view and differ by the second image alone.
      ProgramRun pair = RunScript(std::string(keys) + "B", kind);
      const Adapter& adapter = *pair.adapter;
      const GraphicsMode& mode = *adapter.ShownMode();
      std::vector<std::uint8_t> first(alone.size(), 0);
      DrawImageLines(adapter.ShownLines(), LineImage::Ordinary, first.data(), mode.width,
                     mode.height);
      // Drawn into the same buffer without clearing it, since the picture compared with holds both
      // the ordinary lines and the axes.
      DrawImageLines(adapter.ShownLines(), LineImage::Axes, first.data(), mode.width, mode.height);
      EXPECT_EQ(first, alone) << keys;
      // Without this check the test would also pass if B drew nothing.
      EXPECT_NE(Shown(adapter), alone) << keys;
    }
  }
}

TEST(PageLines, APageWrittenOtherwiseOrOverfilledShowsAsPixelsUntilCleared) {
  Adapter adapter(AdapterKind::Vga, 256);
  adapter.SetMode(16);
  // The exact point travels beside the pixel: 1.25 is kept as given although the line starts at
  // pixel 1.
  adapter.MoveTo(1, 2, ExactPoint{1.25, 2.4});
  adapter.LineTo(30, 40, ExactPoint{29.5, 40.1}, LineImage::Second);
  PageLines lines = adapter.LinesOf(0);
  ASSERT_TRUE(lines.complete);
  ASSERT_EQ(lines.count, 1);
  EXPECT_EQ(lines.lines[0].from.x, 1.25);
  EXPECT_EQ(lines.lines[0].to.y, 40.1);
  EXPECT_EQ(lines.lines[0].x1, 30);
  EXPECT_EQ(lines.lines[0].image, LineImage::Second);
  EXPECT_EQ(adapter.LinesOf(1).count, 0);

  // Writing through the pixel pointer costs page 0 its completeness, while page 1 keeps its own.
  adapter.PagePixels(0)[5] = 3;
  EXPECT_FALSE(adapter.LinesOf(0).complete);
  EXPECT_TRUE(adapter.LinesOf(1).complete);
  adapter.ClearActivePage();
  EXPECT_TRUE(adapter.LinesOf(0).complete);
  EXPECT_EQ(adapter.LinesOf(0).count, 0);

  // The bound is inclusive, so this draws one line more than a page has room for. The remainder
  // keeps x between 0 and 599, and a repeated column still counts as a further line.
  for (int i = 0; i <= Adapter::kPageLineRoom; ++i) {
    adapter.MoveTo(i % 600, 0);
    adapter.LineTo(i % 600, 100);
  }
  lines = adapter.LinesOf(0);
  EXPECT_FALSE(lines.complete);
  // The line too many is not stored: the count stops at the room and only the flag tells of the
  // loss.
  EXPECT_EQ(lines.count, Adapter::kPageLineRoom);
  // Setting the mode again, even the same one, empties the list and makes the page complete, as
  // clearing did above.
  adapter.SetMode(16);
  EXPECT_TRUE(adapter.LinesOf(0).complete);
  EXPECT_EQ(adapter.LinesOf(0).count, 0);
}
