// The built-in objects from their formulas: vertices from the usual coordinates (signs and
// permutations of a few base points, the golden ratio's even permutations), edges the pairs at
// the least distance, faces the flat cycles of the edges or, for the duoprisms, their formula.
#include "scene/builtin_objects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

// Turns a name into an object of vertices, edges and faces, which NamedObject gets from
// BuiltInObject or answers with an error line. The cross is written straight from nine fixed
// corners and the hypercube tables. For the others the vertices come first, since the edges are
// found by measuring them, and a polychoron's faces are then searched along those edges. Edges and
// faces hold vertex numbers from 1, while the vectors they refer to count from 0. Polychora and
// duoprisms pass through FitToView last, which moves points but leaves numbers valid.
const Edge HypercubeEdges[32] = {
    {1, 2},   {2, 3},   {3, 4},   {5, 6},   {6, 7},  {7, 8},   {9, 10},  {10, 11},
    {11, 12}, {13, 14}, {14, 15}, {15, 16}, {1, 4},  {5, 8},   {9, 12},  {13, 16},
    {1, 5},   {3, 7},   {4, 8},   {2, 6},   {13, 9}, {14, 10}, {15, 11}, {16, 12},
    {1, 13},  {2, 14},  {3, 15},  {4, 16},  {5, 9},  {6, 10},  {7, 11},  {8, 12},
};

namespace {

// Vertex v = 4 (g - 1) + s: s goes around the square in X and Y as (0,0), (0,1), (1,1), (1,0);
// g goes around the square in Z and W as (0,0), (1,0), (1,1), (0,1). 1 means offset plus one.
constexpr int kXYSquare[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// Vertex 7 has v - 1 = 6, so s = 2 and g = 1: X and Y are (1,1), Z and W are (1,0).
constexpr int kZWSquare[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

double Place(double offset, int step) { return step == 0 ? offset : offset + 1.0; }

// The vertex of a hypercube (1 to 16) whose offsets in X, Y, Z, W are the bits given.
int HypercubeVertex(const std::array<int, 4>& bits) {
  // Each pair of bits stands once in its table, so both searches stop within four rows as long as
  // the bits are 0 or 1. Bits 1,0,0,1 give s = 3 and g = 3, hence vertex 16.
  int s = 0, g = 0;
  while (kXYSquare[s][0] != bits[0] || kXYSquare[s][1] != bits[1]) ++s;
  while (kZWSquare[g][0] != bits[2] || kZWSquare[g][1] != bits[3]) ++g;
  return 4 * g + s + 1;
}

// Appends the 24 squares of the hypercube whose vertex 1 is `first`: for each pair of axes and
// each corner of the other two, the four vertices in order around.
void AddHypercubeSquares(std::vector<std::vector<int>>& faces, int first) {
  // Neighbouring rows, the last and first included, differ in one bit, so consecutive corners of a
  // square are joined by an edge.
  constexpr int kAround[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      for (int rest = 0; rest < 4; ++rest) {
        std::array<int, 4> bits{};
        // The two low bits of `rest` go to the two axes that stay fixed, the earlier axis first.
        // With a = 0, b = 2 and rest = 2, Y gets 0 and W gets 1.
        int r = rest;
        for (int axis = 0; axis < 4; ++axis) {
          if (axis == a || axis == b) continue;
          bits[static_cast<std::size_t>(axis)] = r & 1;
          r >>= 1;
        }
        std::vector<int>& square = faces.emplace_back(4);
        for (std::size_t i = 0; i < 4; ++i) {
          bits[static_cast<std::size_t>(a)] = kAround[i][0];
          bits[static_cast<std::size_t>(b)] = kAround[i][1];
          // Both numbers count from 1, hence the minus one: with first = 17, vertex 4 becomes 20.
          square[i] = first + HypercubeVertex(bits) - 1;
        }
      }
    }
  }
}

using Tuple = std::array<double, 4>;

Point4 PointOf(const Tuple& t) { return Point4{t[0], t[1], t[2], t[3]}; }

// Every point from the base by the sign changes of its entries other than zero and by its
// permutations (only the even ones when asked), each once.
void AddSignsAndPermutations(std::vector<Point4>& points, Tuple base, bool evenOnly) {
  // Must start in ascending order, since next_permutation stops after the last permutation in that
  // order; so all 24 are visited.
  std::array<int, 4> order{0, 1, 2, 3};
  do {
    int inversions = 0;
    for (int i = 0; i < 4; ++i) {
      for (int j = i + 1; j < 4; ++j)
        inversions += order[static_cast<std::size_t>(i)] > order[static_cast<std::size_t>(j)];
    }
    // An odd count of inversions is an odd permutation. In a do-while, `continue` still evaluates
    // the condition, so the next permutation is reached.
    if (evenOnly && inversions % 2 != 0) continue;
    for (int signs = 0; signs < 16; ++signs) {
      Tuple t{};
      bool repeated = false;
      for (int i = 0; i < 4; ++i) {
        const double value = base[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
        const bool negative = (signs >> i & 1) != 0;
        // -0.0 equals 0.0, so a minus on a zero entry would only give a point already made.
        if (negative && value == 0) repeated = true;
        t[static_cast<std::size_t>(i)] = negative ? -value : value;
      }
      if (repeated) continue;
      const Point4 p = PointOf(t);
      // Exact comparison is enough, because coordinates are copies of the base's entries with at
      // most the sign changed. Base {1, 1, 0, 0} gives 96 candidates and leaves 24 points. Points
      // of earlier calls on the same list are searched too.
      if (std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

double DistanceSquared(const Point4& a, const Point4& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, dw = a.w - b.w;
  return dx * dx + dy * dy + dz * dz + dw * dw;
}

// The pairs of vertices at the least distance, in the order of their vertex numbers.
std::vector<Edge> EdgesAtLeastDistance(const std::vector<Point4>& vertices) {
  double least = INFINITY;
  const int n = static_cast<int>(vertices.size());
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      least = std::min(least, DistanceSquared(vertices[static_cast<std::size_t>(i)],
                                              vertices[static_cast<std::size_t>(j)]));
    }
  }
  std::vector<Edge> edges;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const double d = DistanceSquared(vertices[static_cast<std::size_t>(i)],
                                       vertices[static_cast<std::size_t>(j)]);
      // The margin takes in edges whose squared lengths differ only by rounding. The tesseract's
      // are 4 for an edge and 8 for the next distance, far outside it.
      if (d <= least * (1 + 1e-9)) edges.push_back(Edge{i + 1, j + 1});
    }
  }
  return edges;
}

// True when every point of the cycle lies in the plane of its first three.
bool Flat(const std::vector<Point4>& vertices, const std::vector<int>& cycle) {
  auto at = [&](int v) {
    const Point4& p = vertices[static_cast<std::size_t>(v - 1)];
    return Tuple{p.x, p.y, p.z, p.w};
  };
  const Tuple o = at(cycle[0]);
  auto minus = [](const Tuple& a, const Tuple& b) {
    return Tuple{a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]};
  };
  auto dot = [](const Tuple& a, const Tuple& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  };
  // An orthonormal pair spanning the plane, by Gram-Schmidt.
  Tuple u = minus(at(cycle[1]), o);
  // u must have length 1 before v is projected on it, or the subtraction below would not leave v
  // perpendicular.
  const double lu = std::sqrt(dot(u, u));
  for (double& c : u) c /= lu;
  Tuple v = minus(at(cycle[2]), o);
  const double uv = dot(u, v);
  for (std::size_t i = 0; i < 4; ++i) v[i] -= uv * u[i];
  const double lv = std::sqrt(dot(v, v));
  // The first three points lie on one line, so they span no plane, and dividing by lv would be
  // meaningless.
  if (lv < 1e-9 * lu) return false;
  for (double& c : v) c /= lv;
  for (std::size_t k = 3; k < cycle.size(); ++k) {
    Tuple d = minus(at(cycle[k]), o);
    const double du = dot(d, u), dv = dot(d, v);
    for (std::size_t i = 0; i < 4; ++i) d[i] -= du * u[i] + dv * v[i];
    // What is left of d after removing its parts along u and v is its offset from the plane; the
    // limit is 1e-9 of the cycle's first side, squared. Triangles never enter this loop.
    if (dot(d, d) > 1e-18 * lu * lu) return false;
  }
  return true;
}

// The flat cycles of `sides` edges, each once: from its lowest vertex, towards the lower of that
// vertex's two neighbours in it.
std::vector<std::vector<int>> FlatCycles(const std::vector<Point4>& vertices,
                                         const std::vector<Edge>& edges, int sides) {
  const int n = static_cast<int>(vertices.size());
  // One entry more than there are vertices, so that vertex numbers index it directly; entry 0
  // stays empty.
  std::vector<std::vector<int>> neighbours(static_cast<std::size_t>(n + 1));
  for (const Edge& e : edges) {
    neighbours[static_cast<std::size_t>(e.from)].push_back(e.to);
    neighbours[static_cast<std::size_t>(e.to)].push_back(e.from);
  }
  std::vector<std::vector<int>> faces;
  std::vector<int> path;
  // A lambda cannot name itself, so it receives itself as an argument to recurse.
  auto extend = [&](auto&& self) -> void {
    const int last = path.back();
    if (static_cast<int>(path.size()) == sides) {
      const auto& around = neighbours[static_cast<std::size_t>(last)];
      // A cycle is walked in both directions, as 1, 2, 4, 3 and as 1, 3, 4, 2; the comparison
      // keeps the first, as 2 < 3. Flat, the costliest test, runs last and only on closed paths.
      if (std::find(around.begin(), around.end(), path.front()) != around.end() && path[1] < last &&
          Flat(vertices, path)) {
        faces.push_back(path);
      }
      return;
    }
    for (int next : neighbours[static_cast<std::size_t>(last)]) {
      // Refusing vertices below the start makes the start the lowest of its cycle, so the same
      // cycle is not found again from another vertex.
      if (next <= path.front() || std::find(path.begin(), path.end(), next) != path.end()) continue;
      path.push_back(next);
      self(self);
      path.pop_back();
    }
  };
  for (int start = 1; start <= n; ++start) {
    path.assign(1, start);
    extend(extend);
  }
  return faces;
}

// A regular polychoron from its vertices: edges at the least distance, faces of `sides` edges.
Object Polychoron(std::vector<Point4> vertices, int sides) {
  Object object;
  object.edges = EdgesAtLeastDistance(vertices);
  // Edges and faces must be read from the vertices before the next line moves them away.
  object.faces = FlatCycles(vertices, object.edges, sides);
  object.vertices = std::move(vertices);
  FitToView(object);
  return object;
}

Object Duoprism(int p, int q) {
  // Both polygons with sides of length 1, so that every edge has the least distance.
  const double rp = 0.5 / std::sin(std::numbers::pi / p);
  // A regular polygon with side 1 has its corners at 0.5 / sin(pi / n) from the centre: about
  // 0.707 for a square.
  const double rq = 0.5 / std::sin(std::numbers::pi / q);
  Object object;
  // Follows the order in which the loops below append vertices, j fastest: with q = 4, i = 2 and j
  // = 1 give 10.
  auto number = [q](int i, int j) { return i * q + j + 1; };
  for (int i = 0; i < p; ++i) {
    const double a = 2 * std::numbers::pi * i / p;
    for (int j = 0; j < q; ++j) {
      const double b = 2 * std::numbers::pi * j / q;
      object.vertices.push_back(
          Point4{rp * std::cos(a), rp * std::sin(a), rq * std::cos(b), rq * std::sin(b)});
    }
  }
  // A step along one polygon has length 1, while a step along both at once is at least sqrt(2), so
  // exactly the polygon sides are taken.
  object.edges = EdgesAtLeastDistance(object.vertices);
  // One square for each side of one polygon with each side of the other; the remainders join the
  // last corner to the first. For p = 3 and q = 4 this makes 12 squares, followed by 4 triangles
  // and 3 squares from the loops below.
  for (int i = 0; i < p; ++i) {
    for (int j = 0; j < q; ++j) {
      object.faces.push_back({number(i, j), number((i + 1) % p, j),
                              number((i + 1) % p, (j + 1) % q), number(i, (j + 1) % q)});
    }
  }
  for (int j = 0; j < q; ++j) {
    std::vector<int> polygon;
    for (int i = 0; i < p; ++i) polygon.push_back(number(i, j));
    object.faces.push_back(polygon);
  }
  for (int i = 0; i < p; ++i) {
    std::vector<int> polygon;
    for (int j = 0; j < q; ++j) polygon.push_back(number(i, j));
    object.faces.push_back(polygon);
  }
  FitToView(object);
  return object;
}

// "P,Q" with both from 3 to 24, in plain decimal digits.
std::optional<std::pair<int, int>> PolygonSides(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto sides = [](std::string_view digits) -> std::optional<int> {
    // At most two digits, so the value cannot overflow; a leading zero passes, "03" being 3.
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      value = 10 * value + (c - '0');
    }
    if (value < kLeastPolygonSides || value > kMostPolygonSides) return std::nullopt;
    return value;
  };
  const auto p = sides(text.substr(0, comma));
  // A second comma ends up in this part and is refused as no digit; "5," leaves it empty and is
  // refused as well.
  const auto q = sides(text.substr(comma + 1));
  if (!p || !q) return std::nullopt;
  return std::pair{*p, *q};
}

}  // namespace

void BuildHypercube(Object& cross, int k, double x0, double y0, double z0, double w0) {
  // Index from 0 of the hypercube's first vertex: 16 for k = 2. The vector must already have its
  // full size, since vertices are assigned by index.
  const auto first = static_cast<std::size_t>(16 * (k - 1));
  for (int v = 1; v <= 16; ++v) {
    cross.vertices[first + static_cast<std::size_t>(v - 1)] =
        Point4{Place(x0, kXYSquare[(v - 1) % 4][0]), Place(y0, kXYSquare[(v - 1) % 4][1]),
               Place(z0, kZWSquare[(v - 1) / 4][0]), Place(w0, kZWSquare[(v - 1) / 4][1])};
  }
}

Object CrossObject() {
  // Lowest corners, not centres: the middle hypercube runs from -0.5 to 0.5 and its neighbours
  // from 0.5 to 1.5 or -1.5 to -0.5. The farthest vertex, such as (1.5, 0.5, 0.5, 0.5), is sqrt(3)
  // away, so no fitting is needed.
  constexpr double kCentre = -0.5;
  constexpr double kAbove = 0.5;
  constexpr double kBelow = -1.5;
  constexpr double kCorners[9][4] = {
      {kCentre, kCentre, kCentre, kCentre}, {kAbove, kCentre, kCentre, kCentre},
      {kBelow, kCentre, kCentre, kCentre},  {kCentre, kAbove, kCentre, kCentre},
      {kCentre, kBelow, kCentre, kCentre},  {kCentre, kCentre, kAbove, kCentre},
      {kCentre, kCentre, kBelow, kCentre},  {kCentre, kCentre, kCentre, kAbove},
      {kCentre, kCentre, kCentre, kBelow},
  };
  Object cross;
  cross.vertices.resize(9 * 16);
  cross.edges.resize(9 * 32);
  // Each hypercube keeps its own 16 vertices, even where it touches the middle one and the points
  // coincide.
  for (int k = 1; k <= 9; ++k) {
    const double* corner = kCorners[k - 1];
    BuildHypercube(cross, k, corner[0], corner[1], corner[2], corner[3]);
    const int first = 16 * (k - 1);
    for (std::size_t row = 0; row < 32; ++row) {
      const Edge& edge = HypercubeEdges[row];
      cross.edges[static_cast<std::size_t>(32 * (k - 1)) + row] =
          Edge{first + edge.from, first + edge.to};
    }
    AddHypercubeSquares(cross.faces, first + 1);
  }
  // Makes MakeSceneObject take the axis ends from vertices of hypercube 1 instead of adding four
  // hidden points.
  cross.crossAxes = true;
  return cross;
}

std::optional<Object> BuiltInObject(std::string_view name) {
  const double phi = std::numbers::phi;
  if (name == "cross") return CrossObject();
  std::vector<Point4> v;
  if (name == "5-cell") {
    // Puts the mean of the five vertices at the origin. All pairs are then 8 apart, squared: 4 + 4
    // within the first four, 3 + 5 to the last.
    const double low = -1 / std::sqrt(5.0);
    v = {{1, 1, 1, low},
         {1, -1, -1, low},
         {-1, 1, -1, low},
         {-1, -1, 1, low},
         {0, 0, 0, std::sqrt(5.0) - 1 / std::sqrt(5.0)}};
    return Polychoron(std::move(v), 3);
  }
  if (name == "tesseract") {
    AddSignsAndPermutations(v, {1, 1, 1, 1}, false);
    return Polychoron(std::move(v), 4);
  }
  if (name == "16-cell") {
    AddSignsAndPermutations(v, {1, 0, 0, 0}, false);
    return Polychoron(std::move(v), 3);
  }
  if (name == "24-cell") {
    AddSignsAndPermutations(v, {1, 1, 0, 0}, false);
    return Polychoron(std::move(v), 3);
  }
  if (name == "600-cell") {
    // The three calls give 8, 16 and 96 points, 120 in all, each at distance 2 from the origin.
    AddSignsAndPermutations(v, {2, 0, 0, 0}, false);
    AddSignsAndPermutations(v, {1, 1, 1, 1}, false);
    AddSignsAndPermutations(v, {phi, 1, 1 / phi, 0}, true);
    return Polychoron(std::move(v), 3);
  }
  if (name == "120-cell") {
    const double root5 = std::sqrt(5.0);
    // The seven calls give 24, 64, 64, 64, 96, 96 and 192 points, 600 in all, each at squared
    // distance 8 from the origin.
    AddSignsAndPermutations(v, {0, 0, 2, 2}, false);
    AddSignsAndPermutations(v, {1, 1, 1, root5}, false);
    AddSignsAndPermutations(v, {1 / (phi * phi), phi, phi, phi}, false);
    AddSignsAndPermutations(v, {1 / phi, 1 / phi, 1 / phi, phi * phi}, false);
    AddSignsAndPermutations(v, {0, 1 / (phi * phi), 1, phi * phi}, true);
    AddSignsAndPermutations(v, {0, 1 / phi, phi, root5}, true);
    AddSignsAndPermutations(v, {1 / phi, 1, phi, 2}, true);
    return Polychoron(std::move(v), 5);
  }
  constexpr std::string_view kDuoprism = "duoprism:";
  if (name.starts_with(kDuoprism)) {
    // Sides that cannot be read or are out of range fall through to the empty result, like an
    // unknown name.
    if (const auto sides = PolygonSides(name.substr(kDuoprism.size()))) {
      return Duoprism(sides->first, sides->second);
    }
  }
  return std::nullopt;
}

std::optional<Object> NamedObject(const std::string& name, std::string& error) {
  if (name.empty()) return CrossObject();
  if (std::optional<Object> builtIn = BuiltInObject(name)) return builtIn;
  std::string names;
  for (std::string_view each : kBuiltInObjectNames) {
    names += std::string(names.empty() ? "" : ", ") + std::string(each);
  }
  // Written only on failure; the successful returns above leave `error` as it was.
  error = "unknown object '" + name + "' (one of " + names + " with P and Q from " +
          std::to_string(kLeastPolygonSides) + " to " + std::to_string(kMostPolygonSides) + ")";
  return std::nullopt;
}
