// The slice against geometry: the solids that a hyperplane cuts from the tesseract, the 16-cell,
// the 24-cell, the 5-cell and the cross, as segments in the Scene's coordinates; a turn that
// keeps w turns the slice whole, one that moves w changes it; and the slice as the program draws
// it, in its colours, images and views; the lines shaded by their depth in w.
#include "scene/slice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "control/driver.h"
#include "files/svg_writer.h"
#include "present/smooth_picture.h"
#include "present/stereo_pair.h"
#include "render/view_state.h"
#include "render/views.h"
#include "scene/builtin_objects.h"
#include "scene/rotation_step.h"
#include "scene/rotations.h"
#include "scene/scene_model.h"
#include "support/program_harness.h"

namespace {

using Point3 = std::array<double, 3>;
using Segment = std::array<Point3, 2>;

// Coordinates rounded to a grid far finer than any edge, so that equal points compare equal.
Point3 Snapped(const Point3& p) {
  Point3 q{};
  for (std::size_t i = 0; i < 3; ++i) q[i] = std::round(p[i] * 1e6) / 1e6 + 0.0;
  return q;
}

Segment Unordered(Point3 a, Point3 b) {
  a = Snapped(a);
  b = Snapped(b);
  return a < b ? Segment{a, b} : Segment{b, a};
}

double Length(const Segment& s) {
  double sum = 0;
  for (std::size_t i = 0; i < 3; ++i) sum += (s[1][i] - s[0][i]) * (s[1][i] - s[0][i]);
  return std::sqrt(sum);
}

struct Cut {
  std::vector<Segment> segments;  // as cut, in order, each with its ends in x, y, z
  std::set<Segment> distinct;     // on the grid of Snapped
  std::set<Point3> points;
  bool allAtW = true;  // every end at w = c
};

Cut CutOf(double c) {
  SliceLines slice;
  MakeSliceRoom(slice);
  CutSlice(Scene, c, slice);
  Cut cut;
  for (int i = 1; i <= slice.count; ++i) {
    const auto a = static_cast<std::size_t>(2 * i - 1), b = a + 1;
    const Point3 pa{slice.points.X[a], slice.points.Y[a], slice.points.Z[a]};
    const Point3 pb{slice.points.X[b], slice.points.Y[b], slice.points.Z[b]};
    cut.allAtW = cut.allAtW && slice.points.W[a] == c && slice.points.W[b] == c;
    cut.segments.push_back(Segment{pa, pb});
    cut.distinct.insert(Unordered(pa, pb));
    cut.points.insert(Snapped(pa));
    cut.points.insert(Snapped(pb));
  }
  return cut;
}

// The object in the Scene at its starting position for one test, the cross again after it.
class ObjectInScene {
 public:
  explicit ObjectInScene(const char* name) { UseObject(*BuiltInObject(name)); }
  ~ObjectInScene() { UseObject(CrossObject()); }
  ObjectInScene(const ObjectInScene&) = delete;
  ObjectInScene& operator=(const ObjectInScene&) = delete;
};

// The twelve edges of the box with the corners given, as segments.
std::set<Segment> BoxEdges(const Point3& low, const Point3& high) {
  std::set<Segment> edges;
  for (int corner = 0; corner < 8; ++corner) {
    Point3 p{};
    for (std::size_t i = 0; i < 3; ++i) p[i] = (corner >> i & 1) != 0 ? high[i] : low[i];
    for (std::size_t i = 0; i < 3; ++i) {
      if ((corner >> i & 1) != 0) continue;
      Point3 q = p;
      q[i] = high[i];
      edges.insert(Unordered(p, q));
    }
  }
  return edges;
}

// The points at distance `a` along each axis's direction, for the octahedron, or for the
// cuboctahedron with two of the coordinates at +-a and the third 0.
std::set<Point3> SignedPermutations(double a, int nonZero) {
  std::set<Point3> points;
  for (int zero = 0; zero < 3; ++zero) {
    for (int signs = 0; signs < 8; ++signs) {
      Point3 p{};
      for (int i = 0; i < 3; ++i) {
        const bool on = nonZero == 1 ? i == zero : i != zero;
        p[static_cast<std::size_t>(i)] = on ? ((signs >> i & 1) != 0 ? -a : a) : 0;
      }
      points.insert(Snapped(p));
    }
  }
  return points;
}

void TurnSteps(void (*rotate)(), int steps) {
  RotationStep.degrees = 3.0;
  RecomputeStepTrig();
  for (int i = 0; i < steps; ++i) rotate();
}

const double kRoot3 = std::sqrt(3.0);

}  // namespace

TEST(Slice, OfTheTesseractAtZeroIsTheCubeOfItsEdgeAndBeyondItNothing) {
  ObjectInScene use("tesseract");
  // (+-1, +-1, +-1, +-1) scaled to the radius sqrt 3: coordinates +-sqrt(3)/2, edges sqrt 3.
  const double s = kRoot3 / 2;
  const Cut cut = CutOf(0);
  EXPECT_EQ(cut.segments.size(), 12u);
  EXPECT_EQ(cut.distinct, BoxEdges({-s, -s, -s}, {s, s, s}));
  EXPECT_EQ(cut.points.size(), 8u);
  EXPECT_TRUE(cut.allAtW);
  for (const Segment& segment : cut.segments) EXPECT_NEAR(Length(segment), kRoot3, 1e-9);
  // Its cell at w = s lies in the hyperplane: the same cube, each edge once.
  const Cut cell = CutOf(s);
  EXPECT_EQ(cell.segments.size(), 12u);
  EXPECT_EQ(cell.distinct, BoxEdges({-s, -s, -s}, {s, s, s}));
  for (double beyond : {s + 0.01, -s - 0.01, kRoot3}) EXPECT_TRUE(CutOf(beyond).segments.empty());
}

TEST(Slice, OfThe16CellIsTheOctahedronAndOfThe24CellTheCuboctahedron) {
  {
    ObjectInScene use("16-cell");
    // Vertices on the axes at the radius; the six in w = 0 with the twelve edges between them,
    // each given once although four triangles touch the hyperplane along it.
    const Cut cut = CutOf(0);
    EXPECT_EQ(cut.points, SignedPermutations(kRoot3, 1));
    EXPECT_EQ(cut.segments.size(), 12u);
    EXPECT_EQ(cut.distinct.size(), 12u);
    for (const Segment& segment : cut.segments) {
      EXPECT_NEAR(Length(segment), kRoot3 * std::sqrt(2.0), 1e-9);
    }
    // At its vertex on w the hyperplane only touches it: one point, once.
    const Cut touch = CutOf(kRoot3);
    ASSERT_EQ(touch.segments.size(), 1u);
    EXPECT_EQ(touch.points, (std::set<Point3>{{0, 0, 0}}));
  }
  {
    ObjectInScene use("24-cell");
    // Permutations of (+-1, +-1, 0, 0) scaled by sqrt(3/2): the twelve with w = 0 and the 24
    // edges among them.
    const double a = std::sqrt(1.5);
    const Cut cut = CutOf(0);
    EXPECT_EQ(cut.points, SignedPermutations(a, 2));
    EXPECT_EQ(cut.segments.size(), 24u);
    EXPECT_EQ(cut.distinct.size(), 24u);
    for (const Segment& segment : cut.segments)
      EXPECT_NEAR(Length(segment), a * std::sqrt(2.0), 1e-9);
  }
}

TEST(Slice, OfThe5CellIsATetrahedronOrATriangularPrismByWhereTheHyperplaneLies) {
  ObjectInScene use("5-cell");
  struct Expected {
    double c;
    std::size_t points, segments;
  };
  auto expect = [](const Expected& e) {
    SCOPED_TRACE(e.c);
    const Cut cut = CutOf(e.c);
    EXPECT_EQ(cut.points.size(), e.points);
    EXPECT_EQ(cut.segments.size(), e.segments);
    EXPECT_EQ(cut.distinct.size(), e.segments);
    return cut;
  };
  // Unturned, four vertices lie at one w below 0 and the fifth above: between them a
  // tetrahedron, the four's own through them (each edge once), and the fifth a point.
  const double low = Scene.W[1];
  const double top = Scene.W[5];
  ASSERT_LT(low, 0);
  expect({0, 4, 6});
  const Cut base = expect({low, 4, 6});
  for (const Segment& segment : base.segments) {
    EXPECT_NEAR(Length(segment), Length(base.segments[0]), 1e-9);
  }
  expect({top, 1, 1});
  // A quarter turn about XY makes w the old -z: two vertices at one w, two at its opposite, one
  // at 0. Between two and three a triangular prism; through the lowest two their edge.
  TurnSteps(RotateAboutXY, 30);
  std::vector<double> w;
  for (int v = 1; v <= SceneObject.vertexCount; ++v) {
    w.push_back(Scene.W[static_cast<std::size_t>(v)]);
  }
  std::sort(w.begin(), w.end());
  ASSERT_GT(w[2] - w[1], 0.1);
  ASSERT_NEAR(w[0], w[1], 1e-9);
  expect({(w[1] + w[2]) / 2, 6, 9});
  expect({(w[2] + w[3]) / 2, 6, 9});
  expect({w[0], 2, 1});
}

TEST(Slice, OfTheCrossIsTheCrossOfSevenCubesAtZeroAndTheCubeAboveAtOne) {
  ResetScene();
  const Cut cut = CutOf(0);
  // The central cube and its six neighbours in x, y and z, each a hypercube's own slice (the
  // squares a cube shares with the central one given by both hypercubes).
  std::set<Segment> expected = BoxEdges({-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5});
  for (std::size_t axis = 0; axis < 3; ++axis) {
    for (double offset : {1.0, -1.0}) {
      Point3 low{-0.5, -0.5, -0.5}, high{0.5, 0.5, 0.5};
      low[axis] += offset;
      high[axis] += offset;
      const std::set<Segment> box = BoxEdges(low, high);
      expected.insert(box.begin(), box.end());
    }
  }
  EXPECT_EQ(cut.segments.size(), 7u * 12u);
  EXPECT_EQ(cut.distinct, expected);
  EXPECT_EQ(cut.points.size(), 8u + 6u * 4u);
  // At w = 1 only the neighbour above in w, which spans w from 0.5 to 1.5.
  const Cut above = CutOf(1);
  EXPECT_EQ(above.segments.size(), 12u);
  EXPECT_EQ(above.distinct, BoxEdges({-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}));
  EXPECT_TRUE(CutOf(1.6).segments.empty());
}

TEST(Slice, ATurnThatKeepsWTurnsItWholeAndOneThatMovesWChangesIt) {
  ObjectInScene use("tesseract");
  const Cut before = CutOf(0);
  std::multiset<long> lengths;
  for (const Segment& segment : before.segments) lengths.insert(std::lround(Length(segment) * 1e6));
  // About ZW: x and y turn, z and w stay; every segment keeps its length and its z.
  TurnSteps(RotateAboutZW, 10);
  const Cut turned = CutOf(0);
  ASSERT_EQ(turned.segments.size(), 12u);
  std::multiset<long> turnedLengths;
  std::multiset<std::pair<long, long>> zsBefore, zsAfter;
  for (const Segment& segment : turned.segments) {
    turnedLengths.insert(std::lround(Length(segment) * 1e6));
    zsAfter.insert(std::minmax(std::lround(segment[0][2] * 1e6), std::lround(segment[1][2] * 1e6)));
  }
  for (const Segment& segment : before.segments) {
    zsBefore.insert(
        std::minmax(std::lround(segment[0][2] * 1e6), std::lround(segment[1][2] * 1e6)));
  }
  EXPECT_EQ(turnedLengths, lengths);
  EXPECT_EQ(zsAfter, zsBefore);
  EXPECT_NE(turned.distinct, before.distinct);
  // About XY: z and w turn; the hyperplane now cuts the tesseract slantwise, in a box longer in
  // z, whose four z edges are longer than the others.
  ResetScene();
  TurnSteps(RotateAboutXY, 10);
  const Cut slanted = CutOf(0);
  std::multiset<long> slantedLengths;
  for (const Segment& segment : slanted.segments)
    slantedLengths.insert(std::lround(Length(segment) * 1e6));
  EXPECT_NE(slantedLengths, lengths);
  const double longest = std::lround(kRoot3 / std::cos(30 * 0.01745) * 1e6);
  EXPECT_EQ(slantedLengths.count(static_cast<long>(longest)), 4u);
}

namespace {

struct LineCounts {
  int main = 0, second = 0, dim = 0, axes = 0;
  friend bool operator==(const LineCounts&, const LineCounts&) = default;
};

std::ostream& operator<<(std::ostream& out, const LineCounts& c) {
  return out << "main " << c.main << ", second " << c.second << ", dim " << c.dim << ", axes "
             << c.axes;
}

// The lines of the picture on view after the keys, by what drew them.
LineCounts ShownLineCounts(const std::string& keys, AdapterKind kind, int mainColour,
                           int secondColour) {
  ProgramRun run = RunScript(keys, kind);
  LineCounts counts;
  for (const PageLine& line : run.adapter->ShownLines()) {
    if (line.image == LineImage::Axes) {
      ++counts.axes;
    } else if (line.colour == 8) {
      ++counts.dim;
    } else if (line.image == LineImage::Second) {
      counts.second += line.colour == secondColour;
    } else {
      counts.main += line.colour == mainColour;
    }
  }
  return counts;
}

}  // namespace

TEST(SliceInTheProgram, IsDrawnInEveryViewOverTheObjectInDarkGreyWhereTheCardHasIt) {
  ObjectInScene use("tesseract");
  struct Case {
    const char* keys;
    AdapterKind kind;
    LineCounts expected;
  };
  // The tesseract's 32 edges faintly, then its slice's 12; on the CGA, with no colour to spare,
  // the slice alone.
  const Case cases[] = {
      {"{Enter}", AdapterKind::Vga, {32, 0, 0, 4}},
      {"{Enter}C", AdapterKind::Vga, {12, 0, 32, 4}},
      {"{Enter}CV", AdapterKind::Vga, {12, 0, 0, 4}},
      {"{Enter}CVV", AdapterKind::Ega, {12, 0, 32, 4}},
      {"{Enter}CP", AdapterKind::Vga, {12, 0, 32, 4}},
      {"{Enter}CB", AdapterKind::Vga, {12, 12, 64, 4}},
      {"{Enter}CBPV", AdapterKind::Ega, {12, 12, 0, 4}},
      {"{Enter}C", AdapterKind::Cga, {12, 0, 0, 4}},
      {"{Enter}CC", AdapterKind::Vga, {32, 0, 0, 4}},
      // Six steps up, w = 1.04, beyond the tesseract's 0.87: nothing cut.
      {"{Enter}C......", AdapterKind::Vga, {0, 0, 32, 4}},
      {"{Enter}C,,,,,", AdapterKind::Vga, {12, 0, 32, 4}},
  };
  for (const Case& c : cases) {
    const bool cga = c.kind == AdapterKind::Cga;
    EXPECT_EQ(ShownLineCounts(c.keys, c.kind, cga ? 2 : 1, cga ? 1 : 4), c.expected) << c.keys;
  }
}

TEST(SliceInTheProgram, MovesInTenthsOfTheRadiusAndStopsThere) {
  const double step = kRoot3 / 10;
  struct Case {
    const char* keys;
    double w;
  };
  const Case cases[] = {
      {"{Enter}.", step},
      {"{Enter}...,,,", 0},
      {"{Enter},,,", -3 * step},
      {"{Enter}..........", kRoot3},
      {"{Enter}...............", kRoot3},
      {"{Enter}...............,", 9 * step},
      {"{Enter},,,,,,,,,,,,,,,,,,,,,,", -kRoot3},
      // The reset keeps it, as it keeps the other toggles.
      {"{Enter}..R", 2 * step},
  };
  for (const Case& c : cases) {
    RunScript(c.keys);
    // A stored Real keeps 40 bits.
    EXPECT_NEAR(SliceView.w, c.w, 1e-11) << c.keys;
  }
  StartWithSlice(true, 1.0);
  RunScript("{Enter}");
  EXPECT_EQ(SliceView.on, 1);
  EXPECT_EQ(SliceView.w, 1.0);
  RunScript("{Enter}.....");
  EXPECT_NEAR(SliceView.w, kRoot3, 1e-11);
  StartWithSlice(false, 0);
  RunScript("{Enter}");
  EXPECT_EQ(SliceView.on, 0);
  EXPECT_EQ(SliceView.w, 0);
}

TEST(DepthShading, GivesEachLineTheBrightFormOfItsColourNearerInWAndTheDarkFarther) {
  ObjectInScene use("tesseract");
  // Unturned, the tesseract's cell at w = -0.87 has 12 edges (bright), the one at w = 0.87 12,
  // and the 8 edges across w their midpoints at 0 (both dark). The slice at w = -0.17 lies
  // nearer; the axes keep their colour; the CGA has no bright forms.
  struct Case {
    const char* keys;
    AdapterKind kind;
    std::vector<std::pair<int, int>> colours;  // colour, lines of it, the axes apart
  };
  const Case cases[] = {
      {"{Enter}", AdapterKind::Vga, {{1, 20}, {9, 12}}},
      {"{Enter}P", AdapterKind::Ega, {{1, 20}, {9, 12}}},
      {"{Enter}B", AdapterKind::Vga, {{1, 20}, {4, 20}, {9, 12}, {12, 12}}},
      {"{Enter}C,", AdapterKind::Vga, {{8, 32}, {9, 12}}},
      {"{Enter}C", AdapterKind::Vga, {{1, 12}, {8, 32}}},
      {"{Enter}", AdapterKind::Cga, {{2, 32}}},
  };
  StartWithDepthShading(true);
  for (const Case& c : cases) {
    ProgramRun run = RunScript(c.keys, c.kind);
    std::map<int, int> counts;
    int axes = 0;
    for (const PageLine& line : run.adapter->ShownLines()) {
      if (line.image == LineImage::Axes) {
        axes += line.colour == 3;
      } else {
        ++counts[line.colour];
      }
    }
    EXPECT_EQ(axes, 4) << c.keys;
    EXPECT_EQ(counts, (std::map<int, int>(c.colours.begin(), c.colours.end()))) << c.keys;
  }
  StartWithDepthShading(false);
  ProgramRun plain = RunScript("{Enter}");
  for (const PageLine& line : plain.adapter->ShownLines()) {
    if (line.image != LineImage::Axes) {
      EXPECT_EQ(line.colour, 1);
    }
  }
}

TEST(SliceInThePair, EachHalfKeepsTheDarkGreyAndTheBrightFormsInTheFirstImagesColour) {
  ObjectInScene use("tesseract");
  struct Case {
    const char* keys;
    bool depth;
    LineImage half;
    std::map<int, int> colours;  // colour, lines of it, the axes apart
  };
  const Case cases[] = {
      {"{Enter}CB", false, LineImage::Second, {{1, 12}, {8, 32}}},
      {"{Enter}CB", false, LineImage::Ordinary, {{1, 12}, {8, 32}}},
      {"{Enter}B", true, LineImage::Second, {{1, 20}, {9, 12}}},
      {"{Enter}C,B", true, LineImage::Second, {{8, 32}, {9, 12}}},
  };
  for (const Case& c : cases) {
    StartWithDepthShading(c.depth);
    ProgramRun run = RunScript(c.keys);
    const PageLines lines = run.adapter->ShownLines();
    std::vector<PageLine> room(static_cast<std::size_t>(lines.count));
    std::map<int, int> counts;
    for (const PageLine& line : HalfLines(lines, c.half, room.data())) {
      if (line.image != LineImage::Axes) ++counts[line.colour];
    }
    EXPECT_EQ(counts, c.colours) << c.keys;
  }
  StartWithDepthShading(false);
}

namespace {

// The unturned tesseract's vertices lie at x, w = +-sqrt(3)/2; 8 steps of 3 degrees about YZ
// turn x and w by 24 degrees, so each vertex's w becomes sqrt(3)/2 (+-cos 24 +- sin 24). A line's
// end has nearness 1/2 - w / sqrt(3), 1 at w = -sqrt(3)/2 and 0 at sqrt(3)/2, held within 0..1.
constexpr const char* kTurnedAcrossW = "{Enter}66666666";
double NearnessAt(double c, double s) { return std::clamp(0.5 - (c + s) / 2, 0.0, 1.0); }
const double kC = std::cos(24 * std::acos(-1.0) / 180), kS = std::sin(24 * std::acos(-1.0) / 180);
const double kNearnesses[] = {NearnessAt(kC, kS), NearnessAt(kC, -kS), NearnessAt(-kC, kS),
                              NearnessAt(-kC, -kS)};

bool IsANearness(double n) {
  return std::any_of(std::begin(kNearnesses), std::end(kNearnesses),
                     [n](double k) { return std::abs(n - k) < 1e-3; });
}

// A line of the object across the most of w, the longest of those on the page.
PageLine AcrossW(const PageLines& lines) {
  PageLine best{};
  double most = -1;
  for (const PageLine& line : lines) {
    if (line.image == LineImage::Axes) continue;
    const double reach = std::abs(line.depth.from - line.depth.to) * 1000 +
                         std::hypot(line.to.x - line.from.x, line.to.y - line.from.y);
    if (reach > most) {
      most = reach;
      best = line;
    }
  }
  return best;
}

// A colour channel of `far` blended towards `near` by n.
int Mixed(std::uint8_t near, std::uint8_t far, double n) {
  return static_cast<int>(std::lround(far + (near - far) * n));
}

}  // namespace

TEST(DepthShading, EachLineKeepsItsEndsNearnessInWAndItsColourFollowsItsMidpoint) {
  ObjectInScene use("tesseract");
  struct Case {
    const char* keys;
    bool depth;
    bool shaded;
  };
  // W turns it on and off, as --depth starts it.
  const Case cases[] = {{kTurnedAcrossW, true, true},
                        {"{Enter}W66666666", false, true},
                        {"{Enter}W66666666", true, false},
                        {kTurnedAcrossW, false, false}};
  for (const Case& c : cases) {
    StartWithDepthShading(c.depth);
    ProgramRun run = RunScript(c.keys);
    int across = 0;
    for (const PageLine& line : run.adapter->ShownLines()) {
      if (line.image == LineImage::Axes || !c.shaded) {
        EXPECT_FALSE(line.depth.Shaded()) << c.keys;
        continue;
      }
      ASSERT_TRUE(line.depth.Shaded()) << c.keys;
      EXPECT_EQ(line.depth.near, 9);
      EXPECT_EQ(line.depth.far, 1);
      EXPECT_TRUE(IsANearness(line.depth.from)) << line.depth.from;
      EXPECT_TRUE(IsANearness(line.depth.to)) << line.depth.to;
      // The midpoint below w = 0 is nearness above 1/2 on average.
      const double mid = (line.depth.from + line.depth.to) / 2;
      if (std::abs(mid - 0.5) > 1e-3) {
        EXPECT_EQ(line.colour, mid > 0.5 ? 9 : 1) << mid;
      }
      across += std::abs(line.depth.from - line.depth.to) > 0.2;
    }
    // An edge along x or w joins two vertices of different w: 16 of the 32, the other 16 (along
    // y or z) keep their w.
    if (c.shaded) {
      EXPECT_EQ(across, 16) << c.keys;
    }
  }
  StartWithDepthShading(false);
}

TEST(DepthShading, ALineAcrossWBlendsFromItsNearerEndsBrightToItsFartherEndsDark) {
  ObjectInScene use("tesseract");
  StartWithDepthShading(true);
  ProgramRun run = RunScript(kTurnedAcrossW);
  StartWithDepthShading(false);
  const IndexedPicture page = run.adapter->LastPicture();
  PageLine line = AcrossW(run.adapter->ShownLines());
  ASSERT_GT(std::abs(line.depth.from - line.depth.to), 0.7);
  const Rgb bright = page.palette[9], dark = page.palette[1];

  // The smooth look, at the page's size, of this line alone: along its middle each pixel the
  // blend of its ends' colours by where it lies.
  PixelColours colours{};
  for (int i = 0; i < 16; ++i) {
    const Rgb rgb = page.palette[i];
    colours[static_cast<std::size_t>(i)] =
        0xFF000000u | std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b;
  }
  // Four screen pixels to a page pixel: the line's middle is all its own colour.
  constexpr int kScale = 4;
  const int width = kScale * page.width, height = kScale * page.height;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  SmoothPicture smooth;
  smooth.Resize(width, height);
  smooth.Draw(PageLines{&line, 1, true}, page.width, page.height, colours, pixels.data(),
              width * 4);
  for (const double t : {0.1, 0.5, 0.9}) {
    const auto at = [t](double from, double to) {
      return static_cast<int>(std::floor((from + t * (to - from) + 0.5) * kScale));
    };
    const int x = at(line.from.x, line.to.x), y = at(line.from.y, line.to.y);
    const double n = line.depth.from + t * (line.depth.to - line.depth.from);
    const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
    EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), Mixed(bright.r, dark.r, n), 4) << t;
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), Mixed(bright.b, dark.b, n), 4) << t;
  }

  // The SVG: the line stroked by its own gradient, from its start's colour to its end's, in the
  // page's coordinates.
  const std::string svg = SvgText(LastSvgPicture(*run.adapter));
  char gradient[512];
  const auto hex = [](Rgb a, Rgb b, double n) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", Mixed(a.r, b.r, n), Mixed(a.g, b.g, n),
                  Mixed(a.b, b.b, n));
    return std::string(out);
  };
  const double yScale = 480.0 / page.height;
  std::snprintf(gradient, sizeof gradient,
                "gradientUnits=\"userSpaceOnUse\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\">"
                "<stop stop-color=\"%s\"/><stop offset=\"1\" stop-color=\"%s\"/>",
                line.from.x, (line.from.y + 0.5) * yScale - 0.5, line.to.x,
                (line.to.y + 0.5) * yScale - 0.5, hex(bright, dark, line.depth.from).c_str(),
                hex(bright, dark, line.depth.to).c_str());
  EXPECT_NE(svg.find(gradient), std::string::npos) << gradient;
  // The cross by default: no gradient at all.
  ProgramRun plain = RunScript("{Enter}");
  EXPECT_EQ(SvgText(LastSvgPicture(*plain.adapter)).find("Gradient"), std::string::npos);
}
