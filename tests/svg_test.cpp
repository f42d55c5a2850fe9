// --svg as the built binary writes it: read back by python3's XML parser its segments are the
// page's lines, and rendered by librsvg it covers the PNG's lit pixels and nothing far from them,
// every stroke one width; the text screen comes out as its rows of text; ids are unique; on paper
// every colour reads on white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files/svg_writer.h"
#include "render/display_state.h"
#include "support/child_process.h"
#include "support/png_file.h"
#include "support/program_harness.h"
#include "support/test_files.h"

namespace {

// Prints the root's size attributes, the background's fill, then one row for each line: its
// group's id, its stroke and its four coordinates, in the document's order.
constexpr const char* kReadSvg = R"(
import sys, xml.etree.ElementTree as ET
ns = '{http://www.w3.org/2000/svg}'
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == ns + 'svg', root.tag
print(root.get('version'), root.get('width'), root.get('height'), root.get('viewBox'))
print(root.find(ns + 'rect').get('fill'))
for group in root.findall(ns + 'g'):
    for colour in group.findall(ns + 'g'):
        for line in colour.findall(ns + 'line'):
            print(group.get('id'), colour.get('stroke'),
                  *(line.get(name) for name in ('x1', 'y1', 'x2', 'y2')))
for text in root.iter(ns + 'text'):
    print('text', text.get('x'), text.text)
)";

struct Case {
  AdapterKind kind;
  const char* adapterName;
  const char* keys;
};

const Case kCases[] = {
    {AdapterKind::Vga, "vga", "{Enter}12B"},     {AdapterKind::Ega, "ega", "{Enter}P7kZ"},
    {AdapterKind::Cga, "cga", "{Enter}PB3"},     {AdapterKind::Hercules, "hercules", "{Enter}B5"},
    {AdapterKind::Mcga, "mcga", "{Enter}ZZZ4B"}, {AdapterKind::Olivetti, "olivetti", "{Enter}O9"},
};

std::string Hex(Rgb rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
  return text;
}

std::string TwoDecimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return std::string(text) == "-0.00" ? "0.00" : text;
}

// A page's y in the SVG's units: its rows stretched to the 4:3 shape, the page's top edge at
// -0.5, as x has it.
double ShownY(double y, int width, int height) {
  const double scale = width * 3 / 4 / static_cast<double>(height);
  return scale == 1.0 ? y : (y + 0.5) * scale - 0.5;
}

// The rows kReadSvg prints for the page's lines, each image's group in drawing order.
std::string ExpectedLines(const Adapter& adapter) {
  const GraphicsMode& mode = *adapter.ShownMode();
  std::string rows;
  const struct {
    LineImage image;
    const char* id;
  } groups[] = {{LineImage::Ordinary, "image"},
                {LineImage::Second, "second-image"},
                {LineImage::Axes, "axes"}};
  for (const auto& group : groups) {
    for (const PageLine& line : adapter.ShownLines()) {
      if (line.image != group.image) continue;
      rows += std::string(group.id) + " " + Hex(adapter.Palette()[line.colour]) + " " +
              TwoDecimals(line.from.x) + " " +
              TwoDecimals(ShownY(line.from.y, mode.width, mode.height)) + " " +
              TwoDecimals(line.to.x) + " " +
              TwoDecimals(ShownY(line.to.y, mode.width, mode.height)) + "\n";
    }
  }
  return rows;
}

// Distance 1 in either direction, diagonals included.
bool NearAny(const RgbPicture& picture, int x, int y, bool (*test)(const RgbPicture&, int, int)) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < picture.width && ny < picture.height &&
          test(picture, nx, ny)) {
        return true;
      }
    }
  }
  return false;
}

// Ink: a rendered pixel clearly off the black background.
bool Inked(const RgbPicture& picture, int x, int y) {
  const Rgb c = picture.At(x, y);
  return c.r > 40 || c.g > 40 || c.b > 40;
}
bool LitPixel(const RgbPicture& picture, int x, int y) { return Lit(picture.At(x, y)); }

}  // namespace

TEST(Svg, ItsSegmentsAreThePagesLinesGroupedByImageInThePalettesColours) {
  ScratchFolder folder;
  for (const Case& c : kCases) {
    const std::string svg = folder.Path(std::string(c.adapterName) + ".svg");
    const ProcessRun run = RunVeltor({"--adapter=" + std::string(c.adapterName),
                                      "--keys=" + std::string(c.keys), "--svg=" + svg});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const ProcessRun parsed = RunProcess({"python3", "-c", kReadSvg, svg});
    ASSERT_EQ(parsed.exitStatus, 0) << parsed.err;

    ProgramRun same = RunScript(c.keys, c.kind);
    const Adapter& adapter = *same.adapter;
    const GraphicsMode& mode = *adapter.ShownMode();
    std::istringstream rows(parsed.out);
    std::string header, background;
    std::getline(rows, header);
    std::getline(rows, background);
    // The viewBox has the 4:3 shape too: one unit is as long across as along.
    EXPECT_EQ(header, "1.1 " + std::to_string(mode.width) + " " +
                          std::to_string(mode.width * 3 / 4) + " -0.5 -0.5 " +
                          std::to_string(mode.width) + " " + std::to_string(mode.width * 3 / 4))
        << c.keys;
    EXPECT_EQ(background, Hex(adapter.Palette()[0]));
    const std::string lines(std::istreambuf_iterator<char>(rows), {});
    EXPECT_EQ(lines, ExpectedLines(adapter)) << c.adapterName << " " << c.keys;
    EXPECT_GE(static_cast<int>(std::count(lines.begin(), lines.end(), '\n')), 288);
  }
}

TEST(Svg, RenderedByLibrsvgItCoversEveryLitPixelOfThePngAndNoMore) {
  if (FindProgram("rsvg-convert").empty()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) missing";
  ScratchFolder folder;
  for (const Case& c : kCases) {
    const std::string svg = folder.Path("picture.svg"), png = folder.Path("picture.png");
    const std::string rendered = folder.Path("rendered.png");
    ASSERT_EQ(RunVeltor({"--adapter=" + std::string(c.adapterName), "--keys=" + std::string(c.keys),
                         "--svg=" + svg, "--png=" + png})
                  .exitStatus,
              0);
    const std::optional<RgbPicture> page = ReadPng(png);
    ASSERT_TRUE(page);
    // At the page's own size, one unit of the viewBox is one pixel.
    ASSERT_EQ(RunProcess({"rsvg-convert", "-w", std::to_string(page->width), "-h",
                          std::to_string(page->height), "-o", rendered, svg})
                  .exitStatus,
              0);
    const std::optional<RgbPicture> drawn = ReadPng(rendered);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->width, page->width);
    ASSERT_EQ(drawn->height, page->height);
    int lit = 0, uncovered = 0, stray = 0;
    for (int y = 0; y < page->height; ++y) {
      for (int x = 0; x < page->width; ++x) {
        if (LitPixel(*page, x, y)) {
          ++lit;
          if (!NearAny(*drawn, x, y, Inked)) ++uncovered;
        }
        if (Inked(*drawn, x, y) && !NearAny(*page, x, y, LitPixel)) ++stray;
      }
    }
    EXPECT_GT(lit, 500) << c.keys;
    EXPECT_EQ(uncovered, 0) << c.adapterName << " " << c.keys;
    EXPECT_EQ(stray, 0) << c.adapterName << " " << c.keys;
  }
}

TEST(Svg, TheTextScreenIsItsRowsOfText) {
  ScratchFolder folder;
  const std::string svg = folder.Path("text.svg");
  ASSERT_EQ(RunVeltor({"--keys=", "--svg=" + svg}).exitStatus, 0);
  const ProcessRun parsed = RunProcess({"python3", "-c", kReadSvg, svg});
  ASSERT_EQ(parsed.exitStatus, 0) << parsed.err;
  // The intro screen: 640 x 400 cells of the VGA's 8 x 16 font, its title indented one cell.
  EXPECT_NE(parsed.out.find("1.1 640 480 0 0 640 400\n"), std::string::npos) << parsed.out;
  EXPECT_NE(parsed.out.find("text 8 VELTOR program by"), std::string::npos) << parsed.out;
  EXPECT_NE(parsed.out.find("Hit Return to start."), std::string::npos) << parsed.out;
}

TEST(Svg, APageWrittenOtherwiseIsItsPixelsAsRectangles) {
  // Colour numbers of a 4 x 2 page whose lines do not account for it.
  const std::uint8_t pixels[] = {0, 1, 1, 0, 2, 0, 0, 0};
  const Rgb palette[] = {{0, 0, 0}, {0, 0, 0xAA}, {0, 0xAA, 0}};
  const std::string svg = SvgText(SvgPicture{IndexedPicture{pixels, 4, 2, palette, 3}, PageLines{},
                                             nullptr, MonitorMode{60, 4, 3}});
  EXPECT_NE(svg.find("viewBox=\"-0.5 -0.5 4 2\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<rect x=\"0.5\" y=\"-0.5\" width=\"2\" height=\"1\" fill=\"#0000aa\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<rect x=\"-0.5\" y=\"0.5\" width=\"1\" height=\"1\" fill=\"#00aa00\"/>"),
            std::string::npos)
      << svg;
  EXPECT_EQ(svg.find("<line"), std::string::npos);
  // The background and the two runs.
  int rects = 0;
  for (std::size_t at = svg.find("<rect"); at != std::string::npos;
       at = svg.find("<rect", at + 1)) {
    ++rects;
  }
  EXPECT_EQ(rects, 3) << svg;
}

namespace {

// The ink of a rendered line across it, in pixels of full white: its stroke's width.
double InkAcross(const RgbPicture& picture, int x0, int y0, int dx, int dy, int reach) {
  double ink = 0;
  for (int i = -reach; i <= reach; ++i) ink += picture.At(x0 + i * dx, y0 + i * dy).r / 255.0;
  return ink;
}

// The contrast of a colour with white, as it is reckoned for text to read.
double ContrastWithWhite(Rgb rgb) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * linear(rgb.r) + 0.7152 * linear(rgb.g) + 0.0722 * linear(rgb.b);
  return 1.05 / (luminance + 0.05);
}

// The colours of the document in their order: every fill and stroke, as ="#rrggbb".
std::vector<Rgb> ColoursOf(const std::string& svg) {
  std::vector<Rgb> colours;
  for (std::size_t at = svg.find("=\"#"); at != std::string::npos; at = svg.find("=\"#", at + 1)) {
    const unsigned long value = std::stoul(svg.substr(at + 3, 6), nullptr, 16);
    colours.push_back(Rgb{static_cast<std::uint8_t>(value >> 16),
                          static_cast<std::uint8_t>((value >> 8) & 0xFF),
                          static_cast<std::uint8_t>(value & 0xFF)});
  }
  return colours;
}

// The document with every colour's digits left out.
std::string WithoutColours(std::string svg) {
  for (std::size_t at = svg.find("=\"#"); at != std::string::npos; at = svg.find("=\"#", at + 1)) {
    svg.erase(at + 3, 6);
  }
  return svg;
}

}  // namespace

TEST(Svg, EveryStrokeHasOneWidthWhicheverWayItRuns) {
  if (FindProgram("rsvg-convert").empty()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) missing";
  // A line across and a line down a 640x350 page, whose pixels are 1.37 times as tall as wide.
  const std::vector<std::uint8_t> pixels(640 * 350);
  const Rgb palette[] = {{0, 0, 0}, {0xFF, 0xFF, 0xFF}};
  const PageLine lines[] = {
      {{100, 100}, {500, 100}, 100, 100, 500, 100, 1, LineImage::Ordinary, {}},
      {{320, 20}, {320, 300}, 320, 20, 320, 300, 1, LineImage::Ordinary, {}}};
  ScratchFolder folder;
  const std::string svg = folder.Path("lines.svg"), png = folder.Path("lines.png");
  std::ofstream(svg) << SvgText(SvgPicture{IndexedPicture{pixels.data(), 640, 350, palette, 2},
                                           PageLines{lines, 2, true}, nullptr,
                                           MonitorMode{70, 4, 3}});
  // At its own size, 640x480.
  ASSERT_EQ(RunProcess({"rsvg-convert", "-o", png, svg}).exitStatus, 0);
  const std::optional<RgbPicture> drawn = ReadPng(png);
  ASSERT_TRUE(drawn);
  ASSERT_EQ(drawn->width, 640);
  ASSERT_EQ(drawn->height, 480);
  const double across = InkAcross(*drawn, 300, 137, 0, 1, 6);
  const double down = InkAcross(*drawn, 320, 200, 1, 0, 6);
  EXPECT_NEAR(across, 1.0, 0.05);
  EXPECT_NEAR(down, 1.0, 0.05);
}

TEST(Svg, EveryIdIsUniqueAlsoInThePair) {
  ScratchFolder folder;
  for (const char* layout : {"colours", "cross-eyed", "parallel"}) {
    const std::string svg = folder.Path(std::string(layout) + ".svg");
    ASSERT_EQ(
        RunVeltor({"--keys={Enter}12PB", "--binocular=" + std::string(layout), "--svg=" + svg})
            .exitStatus,
        0);
    const std::string text = ReadWholeFile(svg);
    std::vector<std::string> ids;
    for (std::size_t at = text.find(" id=\""); at != std::string::npos;
         at = text.find(" id=\"", at + 1)) {
      const std::size_t begin = at + 5;
      ids.push_back(text.substr(begin, text.find('"', begin) - begin));
    }
    EXPECT_GE(ids.size(), 3u) << layout;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << layout;
  }
}

TEST(Svg, OnPaperTheBackgroundIsWhiteAndEveryColourDarkEnoughToRead) {
  ScratchFolder folder;
  const struct {
    const char* adapter;
    const char* keys;
  } cases[] = {{"vga", "{Enter}12B"},
               {"cga", "{Enter}PB3"},
               {"hercules", "{Enter}B5"},
               {"mcga", "{Enter}O9"},
               {"vga", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.adapter) + " " + c.keys);
    const std::string screen = folder.Path("screen.svg"), paper = folder.Path("paper.svg");
    const std::vector<std::string> run = {"--adapter=" + std::string(c.adapter),
                                          "--keys=" + std::string(c.keys)};
    std::vector<std::string> onScreen = run, onPaper = run;
    onScreen.push_back("--svg=" + screen);
    onPaper.insert(onPaper.end(), {"--svg=" + paper, "--svg-paper"});
    ASSERT_EQ(RunVeltor(onScreen).exitStatus, 0);
    ASSERT_EQ(RunVeltor(onPaper).exitStatus, 0);
    const std::string screenText = ReadWholeFile(screen), paperText = ReadWholeFile(paper);
    const std::vector<Rgb> before = ColoursOf(screenText), after = ColoursOf(paperText);
    ASSERT_EQ(before.size(), after.size());
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], (Rgb{0xFF, 0xFF, 0xFF})) << "the background";
    for (std::size_t i = 1; i < after.size(); ++i) {
      const Rgb was = before[i], now = after[i];
      EXPECT_GE(ContrastWithWhite(now), 4.5) << i;
      if (ContrastWithWhite(was) >= 4.5) {
        EXPECT_EQ(now, was) << i << ": a colour that reads on white stays";
        continue;
      }
      // Darkened as a whole, keeping its hue, and no more than it needs.
      const double kept = std::max({now.r, now.g, now.b}) / double(std::max({was.r, was.g, was.b}));
      for (const auto& [a, b] : {std::pair{was.r, now.r}, {was.g, now.g}, {was.b, now.b}}) {
        EXPECT_NEAR(b, a * kept, 1.0) << i;
      }
      EXPECT_LT(ContrastWithWhite(now), 4.7) << i;
    }
    // Nothing else changes.
    EXPECT_EQ(WithoutColours(screenText), WithoutColours(paperText));
  }
}
