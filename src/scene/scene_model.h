// The world model: the object's points as drawn (Scene) and in their own coordinates
// (BodyScene), the images of the four unit axis points (AxisFrame), and their reset. The object
// (SceneObject) is made once before the program runs; the default is the cross of nine unit
// hypercubes.
#pragma once

#include <array>
#include <vector>

#include "scene/object.h"
#include "scene/one_based.h"
#include "scene/real.h"
#include "scene/vertex_set.h"

// Four points Pj = (X[j], Y[j], Z[j], W[j]).
struct FramePoints {
  OneBased<Real, 4> X, Y, Z, W;
  friend bool operator==(const FramePoints&, const FramePoints&) = default;
};

// An axis line runs from the origin to the sum of two points of the Scene, so that it turns with
// the Scene under every rotation.
struct AxisEnd {
  int a;
  int b;
};

// The object shown, numbered as in the Scene: its points at the starting position, its edges in
// drawing order, its faces, and the ends of the four axis lines. The Scene holds the object's
// vertices and, for any object but the cross, four hidden points after them: the halves of (1, 0,
// 0, 0), (0, 1, 0, 0), (0, 0, 1, -1) and (0, 0, 0, 1), each counted twice in its axis line's sum.
// The cross's axes are the sums of vertices of its central hypercube.
struct SceneObjectRecord {
  VertexSet start;
  std::vector<Edge> edges;
  std::array<AxisEnd, 4> axisEnds{};
  int vertexCount = 0;  // the object's own; the Scene may hold more
  // The faces' vertices one face after another; face f ends before faceEnds[f].
  std::vector<int> faceVertices;
  std::vector<int> faceEnds;
  int FaceCount() const { return static_cast<int>(faceEnds.size()); }
};

extern SceneObjectRecord SceneObject;
extern VertexSet Scene;
extern VertexSet BodyScene;
extern FramePoints AxisFrame;
// Working space of the rotations: the new first turned coordinate of each point is kept here
// until the second one has been computed from the old values.
extern VertexSet SceneScratch;
extern VertexSet BodyScratch;
extern FramePoints FrameScratch;

// Makes the object the one the Scene holds, with room for it in every set above; the Scene is
// put at the starting position. The object is shown as it is: fitted to the view by its maker.
void MakeSceneObject(const Object& object);
// The Scene's point of vertex v of hypercube k (1 to 9) of the cross.
constexpr int CrossVertex(int k, int v) { return 16 * (k - 1) + v; }
// The starting position of the object; the cross's, made first, when there is none yet.
void ResetScene();
