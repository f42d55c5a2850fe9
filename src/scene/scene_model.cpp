// The object the Scene holds and its starting position.
#include "scene/scene_model.h"

#include "scene/builtin_objects.h"

// Holds the shared state that the rotations and the slice work on. MakeSceneObject flattens an
// Object into SceneObject, sizes the sets and ends in ResetScene, which can later restore the
// start without the Object.
SceneObjectRecord SceneObject;
VertexSet Scene;
VertexSet BodyScene;
FramePoints AxisFrame;
VertexSet SceneScratch;
VertexSet BodyScratch;
FramePoints FrameScratch;

namespace {

// Vertices 3 and 12 are (0.5, 0.5, -0.5, -0.5) and (0.5, -0.5, 0.5, 0.5), whose sum is (1, 0, 0,
// 0).
constexpr std::array<AxisEnd, 4> kCrossAxisEnds = {{
    {CrossVertex(1, 3), CrossVertex(1, 12)},
    {CrossVertex(1, 2), CrossVertex(1, 11)},
    {CrossVertex(1, 5), CrossVertex(1, 7)},
    {CrossVertex(1, 12), CrossVertex(1, 14)},
}};
constexpr Point4 kHalfAxisPoints[4] = {
    {0.5, 0, 0, 0}, {0, 0.5, 0, 0}, {0, 0, 0.5, -0.5}, {0, 0, 0, 0.5}};

}  // namespace

void MakeSceneObject(const Object& object) {
  const int vertices = static_cast<int>(object.vertices.size());
  const int points = object.crossAxes ? vertices : vertices + 4;
  SceneObject.vertexCount = vertices;
  SceneObject.edges = object.edges;
  SceneObject.faceVertices.clear();
  SceneObject.faceEnds.clear();
  for (const std::vector<int>& face : object.faces) {
    for (const int v : face) SceneObject.faceVertices.push_back(v);
    // The running total is the face's end: faces of 4 and 3 vertices give 4 and 7.
    SceneObject.faceEnds.push_back(static_cast<int>(SceneObject.faceVertices.size()));
  }
  VertexSet& start = SceneObject.start;
  start.Resize(points);
  for (int v = 1; v <= points; ++v) {
    const Point4& p = v <= vertices ? object.vertices[static_cast<std::size_t>(v - 1)]
                                    : kHalfAxisPoints[v - vertices - 1];
    start.X[v] = p.x;
    start.Y[v] = p.y;
    start.Z[v] = p.z;
    start.W[v] = p.w;
  }
  if (object.crossAxes) {
    SceneObject.axisEnds = kCrossAxisEnds;
  } else {
    for (int j = 0; j < 4; ++j)
      SceneObject.axisEnds[static_cast<std::size_t>(j)] = {vertices + j + 1, vertices + j + 1};
  }
  // The copies give every set, scratch included, the start's size, which the turns rely on.
  Scene = start;
  BodyScene = start;
  SceneScratch = start;
  BodyScratch = start;
  ResetScene();
}

void ResetScene() {
  // MakeSceneObject calls back here, but only after filling the start, so the recursion ends
  // there.
  if (SceneObject.start.Count() == 0) MakeSceneObject(CrossObject());
  Scene = SceneObject.start;
  BodyScene = SceneObject.start;
  // The identity: axis point j has 1 in coordinate j.
  for (int j = 1; j <= 4; ++j) {
    AxisFrame.X[j] = j == 1 ? 1.0 : 0.0;
    AxisFrame.Y[j] = j == 2 ? 1.0 : 0.0;
    AxisFrame.Z[j] = j == 3 ? 1.0 : 0.0;
    AxisFrame.W[j] = j == 4 ? 1.0 : 0.0;
  }
}
