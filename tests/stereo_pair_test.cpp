// The binocular pair side by side: each half is one image as the program draws it alone (the
// first the picture of the same keys with the pair off, the second the scene turned for the
// second eye and drawn by the program's own view), the eyes' images in the order each way of
// viewing wants, and the files written by the binary show it.
#include "present/stereo_pair.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "files/svg_writer.h"
#include "render/display_state.h"
#include "render/view_state.h"
#include "render/views.h"
#include "render/world_lines.h"
#include "scene/scene_model.h"
#include "support/child_process.h"
#include "support/gif_file.h"
#include "support/png_file.h"
#include "support/program_harness.h"
#include "support/test_files.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

struct Case {
  AdapterKind kind;
  const char* keys;  // with the pair on; the same keys without "B" have it off
};

// Flat and perspective, turned, zoomed, axes on and off, on every card.
const Case kCases[] = {
    {AdapterKind::Vga, "{Enter}111111222225555577B"},
    {AdapterKind::Vga, "{Enter}111111222225555577PB"},
    {AdapterKind::Ega, "{Enter}3ZB6"},
    {AdapterKind::Ega, "{Enter}P48BU9"},
    {AdapterKind::Mcga, "{Enter}B2222O"},
    {AdapterKind::Cga, "{Enter}PB3"},
    {AdapterKind::Olivetti, "{Enter}ZZZB5P"},
    {AdapterKind::Hercules, "{Enter}B5"},
    {AdapterKind::Mono, "{Enter}PBZZ-"},
};

std::string WithoutPair(std::string keys) {
  keys.erase(keys.find('B'), 1);
  return keys;
}

Pixels Shown(const Adapter& adapter) {
  const IndexedPicture picture = adapter.LastPicture();
  return Pixels(picture.pixels, picture.pixels + picture.width * picture.height);
}

Pixels Half(const IndexedPicture& pair, int side) {
  const int width = pair.width / 2;
  Pixels half;
  for (int y = 0; y < pair.height; ++y) {
    const std::uint8_t* row = pair.pixels + y * pair.width + side * width;
    half.insert(half.end(), row, row + width);
  }
  return half;
}

// The live Scene turned as the second eye sees it, worked out here from the program's rule: by
// -5 degrees about the screen's vertical axis in the flat view, -3 in perspective, the degrees
// turned into radians by the program's factor 0.01745.
VertexSet SecondEyeScene(bool flatView) {
  const double radians = (flatView ? -5.0 : -3.0) * 0.01745;
  const Real s = std::sin(radians);
  const Real c = std::cos(radians);
  VertexSet turned = Scene;
  for (int k = 1; k <= 9; ++k) {
    for (int i = 1; i <= 16; ++i) {
      const Real x = Scene.X[CrossVertex(k, i)];
      const Real z = Scene.Z[CrossVertex(k, i)];
      turned.X[CrossVertex(k, i)] = c * x - s * z;
      turned.Z[CrossVertex(k, i)] = s * x + c * z;
    }
  }
  return turned;
}

// The program's own view of the turned scene, axes included, on the page it last drew.
Pixels SecondImageAlone(Adapter& adapter) {
  const bool flat = ViewFlags.flatView != 0;
  if (flat) {
    DrawFlatView(SecondEyeScene(true));
  } else {
    DrawPerspectiveView(SecondEyeScene(false), EyeDistance);
  }
  const GraphicsMode& mode = *adapter.Mode();
  const std::uint8_t* page = adapter.PagePixels(adapter.ActivePage());
  return Pixels(page, page + mode.width * mode.height);
}

int LitCount(const Pixels& pixels) {
  int lit = 0;
  for (const std::uint8_t pixel : pixels) lit += pixel != 0;
  return lit;
}

TEST(StereoPair, EachHalfIsOneImageAsTheProgramDrawsItAlone) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    const Pixels alone = Shown(*RunScript(WithoutPair(c.keys), c.kind).adapter);
    ProgramRun run = RunScript(c.keys, c.kind);
    ASSERT_NE(ViewFlags.binocular, 0);
    const IndexedPicture page = run.adapter->LastPicture();
    const PageLines lines = run.adapter->ShownLines();
    ASSERT_TRUE(HoldsBinocularPair(lines));
    StereoPair crossEyed, parallel;
    const IndexedPicture crossed = crossEyed.Compose(page, lines, BinocularLayout::CrossEyed);
    const IndexedPicture side = parallel.Compose(page, lines, BinocularLayout::Parallel);
    ASSERT_EQ(crossed.width, 2 * page.width);
    ASSERT_EQ(crossed.height, page.height);
    EXPECT_EQ(crossed.palette, page.palette);

    // Crossed eyes see the second eye's image on the left; parallel eyes swap the halves.
    EXPECT_EQ(Half(crossed, 1), alone);
    EXPECT_EQ(Half(side, 0), alone);
    const Pixels second = Half(crossed, 0);
    EXPECT_EQ(Half(side, 1), second);
    EXPECT_NE(second, alone);
    EXPECT_GT(LitCount(second), 0);
    EXPECT_EQ(second, SecondImageAlone(*run.adapter));

    // The colours picture is the page itself.
    const IndexedPicture colours = crossEyed.Compose(page, lines, BinocularLayout::Colours);
    EXPECT_EQ(colours.pixels, page.pixels);
    EXPECT_EQ(colours.width, page.width);
  }
}

// Each half holds every line of its image, also those that the other image's pixels cover on
// the two-colour page: the halves cannot be cut out of that page by colour.
TEST(StereoPair, HalvesHoldWhatTheTwoColourPageHides) {
  ProgramRun run = RunScript("{Enter}111111222225555577PB");
  const IndexedPicture page = run.adapter->LastPicture();
  const PageLines lines = run.adapter->ShownLines();
  const int mainColour = MainColour;
  int firstImage = 0, hidden = 0;
  StereoPair pair;
  const Pixels first = Half(pair.Compose(page, lines, BinocularLayout::Parallel), 0);
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first[i] != mainColour) continue;
    ++firstImage;
    hidden += page.pixels[i] != mainColour;
  }
  EXPECT_GT(hidden * 10, firstImage * 3) << hidden << " of " << firstImage;
}

// Without the program's pair, or with a page that its lines do not account for, every layout
// shows the page as it is.
TEST(StereoPair, WithoutThePairThePictureIsThePage) {
  StereoPair pair;
  ProgramRun off = RunScript("{Enter}12P");
  const IndexedPicture page = off.adapter->LastPicture();
  EXPECT_FALSE(HoldsBinocularPair(off.adapter->ShownLines()));
  for (const BinocularLayout layout : {BinocularLayout::CrossEyed, BinocularLayout::Parallel}) {
    const IndexedPicture shown = pair.Compose(page, off.adapter->ShownLines(), layout);
    EXPECT_EQ(shown.pixels, page.pixels);
    EXPECT_EQ(shown.width, page.width);
  }

  ProgramRun on = RunScript("{Enter}12PB");
  PageLines lines = on.adapter->ShownLines();
  ASSERT_TRUE(HoldsBinocularPair(lines));
  lines.complete = false;
  EXPECT_EQ(pair.Compose(on.adapter->LastPicture(), lines, BinocularLayout::CrossEyed).width,
            on.adapter->LastPicture().width);
}

// A recording keeps one size: in a side-by-side layout a page without the pair is centred in a
// picture as wide as the pair.
TEST(StereoPair, WidePictureCentresAPageWithoutThePair) {
  ProgramRun off = RunScript("{Enter}12");
  const IndexedPicture page = off.adapter->LastPicture();
  StereoPair pair;
  const IndexedPicture wide =
      pair.ComposeWide(page, off.adapter->ShownLines(), BinocularLayout::CrossEyed, true);
  ASSERT_EQ(wide.width, 2 * page.width);
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < wide.width; ++x) {
      const int inPage = x - page.width / 2;
      const int expected =
          inPage >= 0 && inPage < page.width ? page.pixels[y * page.width + inPage] : 0;
      ASSERT_EQ(wide.pixels[y * wide.width + x], expected) << x << "," << y;
    }
  }
  EXPECT_EQ(pair.ComposeWide(page, off.adapter->ShownLines(), BinocularLayout::Colours, true).width,
            page.width);
}

// The first and last lit column of a half.
std::pair<int, int> LitColumns(const IndexedPicture& pair, int side) {
  const int width = pair.width / 2;
  int first = width, last = -1;
  for (int y = 0; y < pair.height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (pair.pixels[y * pair.width + side * width + x] == 0) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  return {first + side * width, last + side * width};
}

// At reset in the flat view, axes off, the cross's leftmost corners (x = -1.5) in the second
// image are those on its near side (z = -0.5, towards the eye at -Z) and its rightmost (x = 1.5)
// those on its far side (z = 0.5). Viewed with crossed eyes a point comes nearer the farther
// apart its two pictures lie; with parallel eyes, the closer together. (In perspective the
// turn also makes the side turned away smaller, so the extremes are no clean test of depth
// there; that half is checked against the turned scene's own view above.)
TEST(StereoPair, NearerPointsLieApartInTheCrossingSense) {
  {
    ProgramRun run = RunScript("{Enter}OB");
    const IndexedPicture page = run.adapter->LastPicture();
    const PageLines lines = run.adapter->ShownLines();
    const int width = page.width;
    StereoPair crossEyed, parallel;
    const IndexedPicture crossed = crossEyed.Compose(page, lines, BinocularLayout::CrossEyed);
    const IndexedPicture side = parallel.Compose(page, lines, BinocularLayout::Parallel);
    const auto [crossedNearLeft, crossedFarLeft] = LitColumns(crossed, 0);
    const auto [crossedNearRight, crossedFarRight] = LitColumns(crossed, 1);
    EXPECT_GT(crossedNearRight - crossedNearLeft, width);
    EXPECT_LT(crossedFarRight - crossedFarLeft, width);
    const auto [parallelNearLeft, parallelFarLeft] = LitColumns(side, 0);
    const auto [parallelNearRight, parallelFarRight] = LitColumns(side, 1);
    EXPECT_LT(parallelNearRight - parallelNearLeft, width);
    EXPECT_GT(parallelFarRight - parallelFarLeft, width);
  }
  // In the flat view the first image draws x = -1.5 at column 200 of 640 (8 world units across),
  // the second at -1.5c + 0.5s = -1.538 (s = sin -5 degrees): column 197.
  ProgramRun run = RunScript("{Enter}OB");
  StereoPair pair;
  const IndexedPicture crossed = pair.Compose(run.adapter->LastPicture(), run.adapter->ShownLines(),
                                              BinocularLayout::CrossEyed);
  EXPECT_EQ(LitColumns(crossed, 0).first, 197);
  EXPECT_EQ(LitColumns(crossed, 1).first, 640 + 200);
}

// Every vertex's depth against how far apart its two pictures lie, in the flat and the
// perspective view, turned: the k-th line of each image is the same edge, so the ends of the lines
// of the left and the right half's image are the same vertex, whose z the Scene holds (the eye
// looks along +Z). Fitted as separation = a + b z + c x (x taking up the perspective's
// foreshortening of the turned side), a nearer vertex (smaller z) lies farther apart with crossed
// eyes (b < 0) and closer together with parallel eyes (b > 0).
TEST(StereoPair, NearerVerticesLieApartInTheCrossingSenseInBothViews) {
  for (const char* keys : {"{Enter}OB", "{Enter}O111111222225555577B", "{Enter}OPB",
                           "{Enter}O111111222225555577PB", "{Enter}O3344PB"}) {
    SCOPED_TRACE(keys);
    ProgramRun run = RunScript(keys);
    const PageLines lines = run.adapter->ShownLines();
    for (const BinocularLayout layout : {BinocularLayout::CrossEyed, BinocularLayout::Parallel}) {
      std::vector<const PageLine*> left, right;
      for (const PageLine& line : lines) {
        if (line.image == LeftHalfImage(layout)) left.push_back(&line);
        if (line.image == RightHalfImage(layout)) right.push_back(&line);
      }
      ASSERT_EQ(left.size(), 288u);
      ASSERT_EQ(right.size(), 288u);
      // The normal equations of the fit over every line's two ends.
      double m[3][3] = {}, v[3] = {};
      for (std::size_t i = 0; i < 288; ++i) {
        const Edge edge = SceneObject.edges[i];
        const double ends[2][3] = {
            {Scene.Z[static_cast<std::size_t>(edge.from)], left[i]->from.x, right[i]->from.x},
            {Scene.Z[static_cast<std::size_t>(edge.to)], left[i]->to.x, right[i]->to.x},
        };
        for (const auto& end : ends) {
          const double row[3] = {1.0, end[0], end[2]};
          const double separation = end[2] - end[1];
          for (int r = 0; r < 3; ++r) {
            v[r] += row[r] * separation;
            for (int c = 0; c < 3; ++c) m[r][c] += row[r] * row[c];
          }
        }
      }
      const auto det = [](const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
               a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
      };
      double withV[3][3];
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) withV[r][c] = c == 1 ? v[r] : m[r][c];
      }
      const double b = det(withV) / det(m);
      if (layout == BinocularLayout::CrossEyed) {
        EXPECT_LT(b, -1.0) << "pixels of separation for a unit of depth";
      } else {
        EXPECT_GT(b, 1.0) << "pixels of separation for a unit of depth";
      }
    }
  }
}

// The pair is there exactly while the program draws the second image: the page keeps every line,
// also one wholly off the page, so a second image turned or zoomed off it still makes the pair
// (an empty half), and a second image is drawn in the first image's colour.
TEST(StereoPair, TheSecondImageCountsAlsoWhollyOffThePage) {
  constexpr int kWidth = 32, kHeight = 16;
  const PageLine lines[] = {
      {{2, 3}, {20, 3}, 2, 3, 20, 3, 1, LineImage::Ordinary, {}},
      {{-50, -9}, {-40, -2}, -50, -9, -40, -2, 4, LineImage::Second, {}},
  };
  const PageLines pageLines{lines, 2, true};
  ASSERT_TRUE(HoldsBinocularPair(pageLines));
  // The adapter keeps such a line as it keeps any other.
  Adapter adapter(AdapterKind::Vga, StandardVideoMemoryKB(AdapterKind::Vga));
  ASSERT_TRUE(adapter.SetMode(18));
  adapter.MoveTo(-50, -9);
  adapter.LineTo(-40, -2, ExactPoint{-40, -2}, LineImage::Second);
  EXPECT_TRUE(HoldsBinocularPair(adapter.LinesOf(adapter.ActivePage())));
  Pixels page(kWidth * kHeight, 0);
  DrawPageLines(pageLines, page.data(), kWidth, kHeight);
  const std::array<Rgb, 16> palette{};
  StereoPair pair;
  const IndexedPicture crossed = pair.Compose({page.data(), kWidth, kHeight, palette.data(), 16},
                                              pageLines, BinocularLayout::CrossEyed);
  ASSERT_EQ(crossed.width, 2 * kWidth);
  EXPECT_EQ(LitCount(Half(crossed, 0)), 0);
  EXPECT_EQ(Half(crossed, 1), page);

  const PageLine onPage[] = {
      lines[0],
      {{4, 8}, {9, 12}, 4, 8, 9, 12, 4, LineImage::Second, {}},
  };
  const IndexedPicture second =
      pair.Compose({page.data(), kWidth, kHeight, palette.data(), 16}, PageLines{onPage, 2, true},
                   BinocularLayout::CrossEyed);
  const Pixels left = Half(second, 0);
  EXPECT_EQ(LitCount(left), 6);
  for (const std::uint8_t pixel : left) EXPECT_TRUE(pixel == 0 || pixel == 1);
}

// The SVG of the pair: a group for each half, each with its image's lines in the first image's
// colour and the axes in theirs, at the points the program computed.
TEST(StereoPair, SvgHalvesHoldOneImageAndTheAxesEach) {
  ProgramRun run = RunScript("{Enter}12PB");
  SvgPicture svg = LastSvgPicture(*run.adapter);
  svg.halves = std::array<LineImage, 2>{LineImage::Second, LineImage::Ordinary};
  const std::string text = SvgText(svg);
  const std::size_t right = text.find("<g id=\"right-half\"");
  ASSERT_NE(right, std::string::npos);
  const std::size_t left = text.find("<g id=\"left-half\" clip-path=\"url(#half)\">");
  ASSERT_LT(left, right);
  const auto count = [](const std::string& part, const std::string& what) {
    int n = 0;
    for (std::size_t at = part.find(what); at != std::string::npos; at = part.find(what, at + 1)) {
      ++n;
    }
    return n;
  };
  const std::string leftPart = text.substr(left, right - left);
  const std::string rightPart = text.substr(right);
  const int mainColour = MainColour, axisColour = AxisColour, secondColour = SecondColour;
  const auto stroke = [&](int colour) {
    const Rgb rgb = run.adapter->Palette()[static_cast<std::size_t>(colour)];
    char hex[32];
    std::snprintf(hex, sizeof hex, "stroke=\"#%02x%02x%02x\"", rgb.r, rgb.g, rgb.b);
    return std::string(hex);
  };
  for (const std::string& part : {leftPart, rightPart}) {
    EXPECT_EQ(count(part, "<line "), 288 + 4);
    EXPECT_EQ(count(part, "stroke=\"#"), 2);
    EXPECT_EQ(count(part, stroke(mainColour)), 1);
    EXPECT_EQ(count(part, stroke(axisColour)), 1);
    EXPECT_EQ(count(part, stroke(secondColour)), 0);
  }
  // The second image's first line, in the left half at the point the program computed.
  for (const PageLine& line : run.adapter->ShownLines()) {
    if (line.image != LineImage::Second) continue;
    // y in the SVG's units, the page's rows stretched to 4:3 about its top edge.
    const GraphicsMode& mode = *run.adapter->ShownMode();
    const double y = (line.from.y + 0.5) * (mode.width * 3 / 4 / double(mode.height)) - 0.5;
    char expected[96];
    std::snprintf(expected, sizeof expected, "<line x1=\"%.2f\" y1=\"%.2f\"", line.from.x, y);
    EXPECT_NE(leftPart.find(expected), std::string::npos) << expected;
    EXPECT_EQ(rightPart.find(expected), std::string::npos) << expected;
    break;
  }
}

// The files as the binary writes them: the PNG's halves are its own pictures with the pair off
// and of the second image; the GIF keeps the pair's size when the pair comes midway; the SVG
// holds a group for each half.
TEST(StereoPairFiles, PngGifAndSvgShowThePair) {
  ScratchFolder folder;
  const std::string keys = "{Enter}12P";
  ASSERT_EQ(RunVeltor({"--keys=" + keys, "--png=" + folder.Path("alone.png")}).exitStatus, 0);
  ASSERT_EQ(RunVeltor({"--keys={Enter}", "--png=" + folder.Path("start.png")}).exitStatus, 0);
  ASSERT_EQ(RunVeltor({"--keys=" + keys + "B", "--binocular=cross-eyed",
                       "--png=" + folder.Path("crossed.png"), "--gif=" + folder.Path("movie.gif"),
                       "--gif-every-picture", "--svg=" + folder.Path("crossed.svg")})
                .exitStatus,
            0);
  ASSERT_EQ(RunVeltor({"--keys=" + keys + "B", "--binocular=parallel",
                       "--png=" + folder.Path("parallel.png")})
                .exitStatus,
            0);
  const auto alone = ReadPng(folder.Path("alone.png"));
  const auto crossed = ReadPng(folder.Path("crossed.png"));
  const auto parallel = ReadPng(folder.Path("parallel.png"));
  ASSERT_TRUE(alone && crossed && parallel);
  ASSERT_EQ(crossed->width, 2 * alone->width);
  ASSERT_EQ(crossed->height, alone->height);
  const auto half = [](const RgbPicture& picture, int side) {
    RgbPicture out{picture.width / 2, picture.height, {}};
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < out.width; ++x) out.pixels.push_back(picture.At(side * out.width + x, y));
    }
    return out;
  };
  EXPECT_EQ(half(*crossed, 1), *alone);
  EXPECT_EQ(half(*parallel, 0), *alone);
  EXPECT_EQ(half(*parallel, 1), half(*crossed, 0));
  EXPECT_NE(half(*crossed, 0), *alone);

  // The recording starts without the pair: its frames are as wide as the pair from the first
  // (every picture a frame of its own, the first that of {Enter}), the page without it centred,
  // and it ends on the pair.
  const GifMovie movie = ReadGif(folder.Path("movie.gif"));
  ASSERT_TRUE(movie.ok) << movie.error;
  EXPECT_EQ(movie.width, crossed->width);
  EXPECT_EQ(movie.height, crossed->height);
  EXPECT_EQ(movie.last, *crossed);
  const auto start = ReadPng(folder.Path("start.png"));
  ASSERT_TRUE(start);
  for (int y = 0; y < start->height; ++y) {
    for (int x = 0; x < movie.width; ++x) {
      const int inPage = x - start->width / 2;
      const Rgb expected =
          inPage >= 0 && inPage < start->width ? start->At(inPage, y) : movie.first.At(0, 0);
      ASSERT_EQ(movie.first.At(x, y), expected) << x << "," << y;
    }
  }

  const std::string svg = ReadWholeFile(folder.Path("crossed.svg"));
  EXPECT_NE(svg.find("<g id=\"left-half\" clip-path=\"url(#half)\">"), std::string::npos);
  EXPECT_NE(svg.find("<g id=\"right-half\" transform=\"translate(" + std::to_string(alone->width) +
                     " 0)\" clip-path=\"url(#half)\">"),
            std::string::npos);
  // Each half cut at its page's edges.
  EXPECT_NE(svg.find("<clipPath id=\"half\"><rect x=\"-0.5\" y=\"-0.5\" width=\"" +
                     std::to_string(alone->width) + "\" height=\"" +
                     std::to_string(alone->width * 3 / 4) + "\"/></clipPath>"),
            std::string::npos);
  EXPECT_NE(svg.find("width=\"" + std::to_string(crossed->width) + "\""), std::string::npos);
}

}  // namespace
