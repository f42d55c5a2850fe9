// The built-in objects against what is known of them (the counts of vertices, edges and faces,
// one edge length and one radius for the regular ones, flat faces whose sides are edges), the
// cross as the program places it, and any object in the program: the line record of its pages,
// the rules of the checked run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "control/driver.h"
#include "present/shown_screen.h"
#include "present/smooth_screen.h"
#include "render/views.h"
#include "scene/builtin_objects.h"
#include "scene/scene_model.h"
#include "support/checked_run.h"
#include "support/program_harness.h"

namespace {

double Distance(const Point4& a, const Point4& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z) + (a.w - b.w) * (a.w - b.w));
}

const Point4& VertexOf(const Object& object, int v) {
  return object.vertices[static_cast<std::size_t>(v - 1)];
}

struct Counts {
  const char* name;
  std::size_t vertices, edges, faces;
  bool regular;
};

// The known counts; the duoprism P,Q has PQ vertices, 2PQ edges and PQ + P + Q faces.
const Counts kCounts[] = {
    {"5-cell", 5, 10, 10, true},           {"tesseract", 16, 32, 24, true},
    {"16-cell", 8, 24, 32, true},          {"24-cell", 24, 96, 96, true},
    {"120-cell", 600, 1200, 720, true},    {"600-cell", 120, 720, 1200, true},
    {"duoprism:3,3", 9, 18, 15, false},    {"duoprism:3,4", 12, 24, 19, false},
    {"duoprism:5,7", 35, 70, 47, false},   {"duoprism:4,4", 16, 32, 24, false},
    {"duoprism:24,3", 72, 144, 99, false}, {"duoprism:24,24", 576, 1152, 624, false},
};

// Makes the object the program's for one test, and the cross again after it.
class ObjectInUse {
 public:
  explicit ObjectInUse(const Object& object) { UseObject(object); }
  ~ObjectInUse() { UseObject(CrossObject()); }
  ObjectInUse(const ObjectInUse&) = delete;
  ObjectInUse& operator=(const ObjectInUse&) = delete;
};

}  // namespace

TEST(BuiltInObjects, HaveTheirKnownCountsOneEdgeLengthAndOneRadius) {
  for (const Counts& c : kCounts) {
    SCOPED_TRACE(c.name);
    const auto object = BuiltInObject(c.name);
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(object->vertices.size(), c.vertices);
    EXPECT_EQ(object->edges.size(), c.edges);
    EXPECT_EQ(object->faces.size(), c.faces);
    const Point4 centre{0, 0, 0, 0};
    double mean[4] = {};
    double farthest = 0;
    for (const Point4& p : object->vertices) {
      mean[0] += p.x, mean[1] += p.y, mean[2] += p.z, mean[3] += p.w;
      farthest = std::max(farthest, Distance(p, centre));
      // The uniform duoprisms have all vertices on one sphere too.
      EXPECT_NEAR(Distance(p, centre), std::sqrt(3.0), 1e-12);
    }
    for (double m : mean) EXPECT_NEAR(m / static_cast<double>(c.vertices), 0, 1e-12);
    EXPECT_NEAR(farthest, std::sqrt(3.0), 1e-12);
    // Every edge of one length, and no two vertices nearer than it.
    const double length =
        Distance(VertexOf(*object, object->edges[0].from), VertexOf(*object, object->edges[0].to));
    std::set<std::pair<int, int>> edges;
    for (const Edge& e : object->edges) {
      EXPECT_NEAR(Distance(VertexOf(*object, e.from), VertexOf(*object, e.to)), length, 1e-9);
      EXPECT_TRUE(edges.insert({std::min(e.from, e.to), std::max(e.from, e.to)}).second);
    }
    for (std::size_t i = 0; i < object->vertices.size(); ++i) {
      for (std::size_t j = i + 1; j < object->vertices.size(); ++j) {
        ASSERT_GT(Distance(object->vertices[i], object->vertices[j]), length * (1 - 1e-9));
      }
    }
    // Faces: their sides are edges, each face is flat and its vertices distinct; for the regular
    // ones every face has as many sides as the first.
    for (const std::vector<int>& face : object->faces) {
      ASSERT_GE(face.size(), 3u);
      if (c.regular) {
        EXPECT_EQ(face.size(), object->faces[0].size());
      }
      EXPECT_EQ(std::set<int>(face.begin(), face.end()).size(), face.size());
      for (std::size_t i = 0; i < face.size(); ++i) {
        const int a = face[i], b = face[(i + 1) % face.size()];
        EXPECT_TRUE(edges.count({std::min(a, b), std::max(a, b)}) == 1) << a << "-" << b;
      }
      // Flat: every vertex at the same distance from the face's centre as from its plane's.
      Point4 middle{0, 0, 0, 0};
      for (int v : face) {
        const Point4& p = VertexOf(*object, v);
        middle = {middle.x + p.x, middle.y + p.y, middle.z + p.z, middle.w + p.w};
      }
      const double n = static_cast<double>(face.size());
      middle = {middle.x / n, middle.y / n, middle.z / n, middle.w / n};
      const double radius = Distance(VertexOf(*object, face[0]), middle);
      for (int v : face) EXPECT_NEAR(Distance(VertexOf(*object, v), middle), radius, 1e-9);
    }
  }
}

TEST(BuiltInObjects, EveryFaceOfAPolychoronLiesInOnePlane) {
  // Four vertices of a face lie in one plane exactly when the Gram determinant of three of their
  // differences vanishes.
  for (const char* name : {"tesseract", "120-cell", "duoprism:5,7"}) {
    const Object object = *BuiltInObject(name);
    for (const std::vector<int>& face : object.faces) {
      const Point4& o = VertexOf(object, face[0]);
      auto minus = [&o](const Point4& p) {
        return std::array<double, 4>{p.x - o.x, p.y - o.y, p.z - o.z, p.w - o.w};
      };
      for (std::size_t k = 3; k < face.size(); ++k) {
        const std::array<double, 4> d[3] = {minus(VertexOf(object, face[1])),
                                            minus(VertexOf(object, face[2])),
                                            minus(VertexOf(object, face[k]))};
        double g[3][3];
        for (int i = 0; i < 3; ++i) {
          for (int j = 0; j < 3; ++j) {
            g[i][j] = d[i][0] * d[j][0] + d[i][1] * d[j][1] + d[i][2] * d[j][2] + d[i][3] * d[j][3];
          }
        }
        const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                           g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                           g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
        EXPECT_NEAR(det, 0, 1e-12) << name;
      }
    }
  }
}

TEST(BuiltInObjects, OnlyTheirNamesAreKnown) {
  for (const char* name : {"cross", "5-cell", "tesseract", "16-cell", "24-cell", "120-cell",
                           "600-cell", "duoprism:3,3", "duoprism:24,24", "duoprism:10,3"}) {
    EXPECT_TRUE(BuiltInObject(name).has_value()) << name;
  }
  for (const char* name : {"", "Cross", "cube", "8-cell", "duoprism", "duoprism:", "duoprism:5",
                           "duoprism:2,5", "duoprism:5,25", "duoprism:5,7,", "duoprism:+5,7",
                           "duoprism:5, 7", "duoprism:05,7x", "duoprism:-3,4", "duoprism:5,7,9"}) {
    EXPECT_FALSE(BuiltInObject(name).has_value()) << name;
  }
}

// The page's --object: no name is the cross; an unknown one is a line listing the names.
TEST(BuiltInObjects, ANameOrNoneGivesTheObjectOrTheLineOfTheFault) {
  std::string error;
  const std::optional<Object> none = NamedObject("", error);
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->vertices.size(), CrossObject().vertices.size());
  const std::optional<Object> named = NamedObject("24-cell", error);
  ASSERT_TRUE(named.has_value());
  EXPECT_EQ(named->vertices.size(), 24U);
  EXPECT_EQ(error, "");
  EXPECT_FALSE(NamedObject("cube", error).has_value());
  EXPECT_EQ(error,
            "unknown object 'cube' (one of cross, 5-cell, tesseract, 16-cell, 24-cell, 120-cell, "
            "600-cell, duoprism:P,Q with P and Q from 3 to 24)");
}

TEST(BuiltInObjects, TheCrossIsTheNineHypercubesAsTheProgramPlacesThem) {
  const Object cross = CrossObject();
  ASSERT_EQ(cross.vertices.size(), 144u);
  ASSERT_EQ(cross.edges.size(), 288u);
  EXPECT_EQ(cross.faces.size(), 9u * 24u);
  EXPECT_EQ(VertexOf(cross, CrossVertex(1, 1)), (Point4{-0.5, -0.5, -0.5, -0.5}));
  EXPECT_EQ(VertexOf(cross, CrossVertex(1, 11)), (Point4{0.5, 0.5, 0.5, 0.5}));
  EXPECT_EQ(VertexOf(cross, CrossVertex(3, 1)), (Point4{-1.5, -0.5, -0.5, -0.5}));
  EXPECT_EQ(VertexOf(cross, CrossVertex(9, 16)), (Point4{0.5, -0.5, -0.5, -0.5}));
  // Hypercube by hypercube, the 32 edges in the drawing order, from the first vertex of a row.
  const int rows[][2] = {{1, 2},   {2, 3},   {3, 4},   {5, 6},   {6, 7},   {7, 8},  {9, 10},
                         {10, 11}, {11, 12}, {13, 14}, {14, 15}, {15, 16}, {1, 4},  {5, 8},
                         {9, 12},  {13, 16}, {1, 5},   {3, 7},   {4, 8},   {2, 6},  {13, 9},
                         {14, 10}, {15, 11}, {16, 12}, {1, 13},  {2, 14},  {3, 15}, {4, 16},
                         {5, 9},   {6, 10},  {7, 11},  {8, 12}};
  for (int k = 1; k <= 9; ++k) {
    for (int row = 0; row < 32; ++row) {
      const Edge& edge = cross.edges[static_cast<std::size_t>(32 * (k - 1) + row)];
      EXPECT_EQ(edge.from, CrossVertex(k, rows[row][0]));
      EXPECT_EQ(edge.to, CrossVertex(k, rows[row][1]));
    }
  }
  // Each square is four vertices, neighbours differing in one coordinate, around a unit square.
  for (const std::vector<int>& face : cross.faces) {
    ASSERT_EQ(face.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(Distance(VertexOf(cross, face[i]), VertexOf(cross, face[(i + 1) % 4])), 1);
    }
    EXPECT_DOUBLE_EQ(Distance(VertexOf(cross, face[0]), VertexOf(cross, face[2])), std::sqrt(2.0));
  }
}

TEST(ObjectsInTheProgram, EveryFrameOfThe120CellsPairIsKeptWholeOnItsPage) {
  ObjectInUse use(*BuiltInObject("120-cell"));
  // In each image of the pair its 1,200 edges, and with the slice at most one segment for each
  // edge, face and vertex (1,200 + 720 + 600); then the four axes.
  ASSERT_EQ(MostLinesOfAFrame(), 2 * (1200 + 2520) + 4);
  for (const char* keys : {"{Enter}B", "{Enter}1234PB"}) {
    Adapter adapter(AdapterKind::Vga, 256, MostLinesOfAFrame());
    Keyboard keyboard;
    ScriptFrontEnd frontEnd(ScriptKeys(keys));
    RunOnMachine(adapter, keyboard, frontEnd, ScreenAfterRun::AsLeft);
    const PageLines lines = adapter.ShownLines();
    EXPECT_TRUE(lines.complete) << keys;
    EXPECT_EQ(lines.count, 2404) << keys;
    int axes = 0;
    for (const PageLine& line : lines) axes += line.image == LineImage::Axes;
    EXPECT_EQ(axes, 4) << keys;
  }
}

TEST(ObjectsInTheProgram, TheSmoothPairOfThe120CellDrawsBothHalvesWhole) {
  ObjectInUse use(*BuiltInObject("120-cell"));
  Adapter adapter(AdapterKind::Vga, 256, MostLinesOfAFrame());
  Keyboard keyboard;
  ScriptFrontEnd frontEnd(ScriptKeys("{Enter}12B"));
  RunOnMachine(adapter, keyboard, frontEnd, ScreenAfterRun::AsLeft);
  const ShownScreen screen = ScreenComposer::Outline(
      adapter, ScreenRequest{ScreenSource::Monitor, BinocularLayout::CrossEyed, true});
  ASSERT_TRUE(screen.drawsLines);
  ASSERT_TRUE(screen.halves.has_value());
  // Each half holds 1,202 lines, more than a page keeps unless asked for more.
  ASSERT_GT(screen.lines.count / 2, Adapter::kPageLineRoom);
  constexpr int kWidth = 1280, kHeight = 480;
  SmoothScreen smooth;
  ASSERT_FALSE(smooth.Fits(screen, kWidth, kHeight));
  smooth.Resize(screen, kWidth, kHeight);
  ASSERT_TRUE(smooth.Fits(screen, kWidth, kHeight));
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  PixelColours colours{};
  colours.fill(0xffffffffu);
  colours[0] = 0;
  smooth.Draw(screen, colours, pixels.data(), kWidth * 4);
  long inked[2] = {0, 0};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] != 0) {
        ++inked[x < kWidth / 2 ? 0 : 1];
      }
    }
  }
  // A 120-cell's wireframe inks a good part of each half.
  EXPECT_GT(inked[0], 20000);
  EXPECT_GT(inked[1], 20000);
}

TEST(ObjectsInTheProgram, TheAxesOfAnyObjectAreTheCrossesAfterAnyKeys) {
  // The axes turn with every rotation, plane and body, whatever the object; their ends are the
  // same points as the cross's, up to rounding.
  const std::string keys = "{Enter}1111222337777888-----=0000SSSKKK;;";
  ProgramRun cross = RunScript(keys);
  const PageLines crossLines = cross.adapter->ShownLines();
  std::vector<PageLine> crossAxes;
  for (const PageLine& line : crossLines) {
    if (line.image == LineImage::Axes) crossAxes.push_back(line);
  }
  ASSERT_EQ(crossAxes.size(), 4u);
  for (const char* name : {"5-cell", "24-cell", "duoprism:3,5"}) {
    ObjectInUse use(*BuiltInObject(name));
    ProgramRun run = RunScript(keys);
    std::vector<PageLine> axes;
    for (const PageLine& line : run.adapter->ShownLines()) {
      if (line.image == LineImage::Axes) axes.push_back(line);
    }
    ASSERT_EQ(axes.size(), 4u) << name;
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(axes[i].to.x, crossAxes[i].to.x, 1e-6) << name << i;
      EXPECT_NEAR(axes[i].to.y, crossAxes[i].to.y, 1e-6) << name << i;
    }
  }
}

TEST(ObjectsInTheProgram, EveryRuleHoldsAfterEveryKeyWithEveryObject) {
  // Every command key, both views, the pair, zoom and reset, with the rules of the checked run.
  const std::vector<Key> keys =
      ScriptKeys("{Enter}1234567890-=ASDFGHJKL;'[BPOZZUR1B2P37{Up}Zuo4444488889999");
  for (const Counts& c : kCounts) {
    ObjectInUse use(*BuiltInObject(c.name));
    Adapter adapter(AdapterKind::Ega, 256, MostLinesOfAFrame());
    const CheckedRunResult result = RunChecked(adapter, keys.data(), keys.size());
    EXPECT_EQ(result.failure, "") << c.name;
    EXPECT_EQ(result.framesShown, static_cast<long long>(keys.size())) << c.name;
  }
}
