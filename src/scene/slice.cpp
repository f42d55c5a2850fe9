// The cut of the object's edges, faces and vertices by the hyperplane w = c.
#include "scene/slice.h"

#include <algorithm>
#include <vector>

#include "scene/scene_model.h"

namespace {

// A vertex this near the hyperplane lies in it: the turns leave the coordinates of a point that
// started in it this far off, and the objects are shown at a radius of about 1.7.
constexpr double kInHyperplane = 1e-9;

// Of each vertex (at v - 1): whether it is the end of a segment of the cut, and the side of the
// hyperplane it lies on (-1, 0 in it, or 1); made with the object.
std::vector<int> VertexCovered;
std::vector<int> VertexSide;

struct Cut {
  double x, y, z;
};

// The face's points in the hyperplane, room for the largest face; made with the object.
std::vector<Cut> FaceCuts;

double DistanceSquared(const Cut& a, const Cut& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// The first of the points farthest from `from`.
Cut Farthest(const Cut* points, int count, const Cut& from) {
  Cut far = points[0];
  double farthest = -1;
  for (int i = 0; i < count; ++i) {
    const double d = DistanceSquared(from, points[i]);
    if (d > farthest) {
      farthest = d;
      far = points[i];
    }
  }
  return far;
}

void AddSegment(SliceLines& slice, const Cut& a, const Cut& b, double c) {
  VertexSet& p = slice.points;
  const auto from = static_cast<std::size_t>(2 * slice.count + 1);
  p.X[from] = a.x;
  p.Y[from] = a.y;
  p.Z[from] = a.z;
  p.W[from] = c;
  p.X[from + 1] = b.x;
  p.Y[from + 1] = b.y;
  p.Z[from + 1] = b.z;
  p.W[from + 1] = c;
  ++slice.count;
}

}  // namespace

int MostSliceSegments() {
  return static_cast<int>(SceneObject.edges.size()) + SceneObject.FaceCount() +
         SceneObject.vertexCount;
}

void MakeSliceRoom(SliceLines& slice) {
  slice.points.Resize(2 * MostSliceSegments());
  slice.count = 0;
  VertexCovered.assign(static_cast<std::size_t>(SceneObject.vertexCount), 0);
  VertexSide.assign(static_cast<std::size_t>(SceneObject.vertexCount), 0);
  int largest = 0;
  int first = 0;
  for (const int end : SceneObject.faceEnds) {
    largest = std::max(largest, end - first);
    first = end;
  }
  FaceCuts.resize(static_cast<std::size_t>(largest));
}

void CutSlice(const VertexSet& scene, double c, SliceLines& slice) {
  slice.count = 0;
  const int vertices = SceneObject.vertexCount;
  int* sides = VertexSide.data();
  for (int v = 1; v <= vertices; ++v) {
    const double d = scene.W[static_cast<std::size_t>(v)] - c;
    sides[v - 1] = d > kInHyperplane ? 1 : d < -kInHyperplane ? -1 : 0;
  }
  auto side = [sides](int v) { return sides[v - 1]; };
  auto at = [&](int v) {
    const auto i = static_cast<std::size_t>(v);
    return Cut{scene.X[i], scene.Y[i], scene.Z[i]};
  };
  for (int v = 0; v < vertices; ++v) VertexCovered[static_cast<std::size_t>(v)] = 0;

  for (const Edge& edge : SceneObject.edges) {
    if (side(edge.from) != 0 || side(edge.to) != 0) continue;
    AddSegment(slice, at(edge.from), at(edge.to), c);
    VertexCovered[static_cast<std::size_t>(edge.from - 1)] = 1;
    VertexCovered[static_cast<std::size_t>(edge.to - 1)] = 1;
  }

  const int* corners = SceneObject.faceVertices.data();
  int first = 0;
  for (const int end : SceneObject.faceEnds) {
    const int n = end - first;
    const int* face = corners + first;
    first = end;
    // The face's points in the hyperplane: its vertices in it and where its sides cross it (a
    // side gives one or the other, so there are at most n). In a convex face they lie on one
    // line, and the segment runs between the two farthest apart: the one farthest from the
    // first, and the one farthest from that.
    Cut* cuts = FaceCuts.data();
    int count = 0;
    bool crossed = false;
    for (int i = 0; i < n; ++i) {
      const int a = face[i];
      const int b = face[i + 1 < n ? i + 1 : 0];
      const int sa = side(a), sb = side(b);
      if (sa == 0) cuts[count++] = at(a);
      if (sa * sb < 0) {
        const double wa = scene.W[static_cast<std::size_t>(a)] - c;
        const double wb = scene.W[static_cast<std::size_t>(b)] - c;
        const double t = wa / (wa - wb);
        const Cut pa = at(a), pb = at(b);
        cuts[count++] =
            Cut{pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y), pa.z + t * (pb.z - pa.z)};
        crossed = true;
      }
    }
    // A face the hyperplane does not cross meets it in its edges or vertices, given apart.
    if (!crossed) continue;
    const Cut far = Farthest(cuts, count, cuts[0]);
    const Cut other = Farthest(cuts, count, far);
    AddSegment(slice, far, other, c);
    for (int i = 0; i < n; ++i) {
      if (side(face[i]) == 0) VertexCovered[static_cast<std::size_t>(face[i] - 1)] = 1;
    }
  }

  for (int v = 1; v <= vertices; ++v) {
    if (side(v) != 0 || VertexCovered[static_cast<std::size_t>(v - 1)] != 0) continue;
    AddSegment(slice, at(v), at(v), c);
  }
}
