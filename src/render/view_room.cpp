// The views' working sets, sized when the object is made.
#include "render/view_room.h"

#include "render/slice_view.h"
#include "render/views.h"
#include "render/world_lines.h"
#include "scene/scene_model.h"

VertexSet ProjectedScene;
VertexSet SecondEyeScene;

// The Scene must already hold the new object, since its count sizes every set here.
void MakeViewRoom() {
  const int points = Scene.Count();
  ProjectedScene.Resize(points);
  SecondEyeScene.Resize(points);
  MakeWireframeRoom(points);
  MakeSliceViewRoom();
}

int MostLinesOfAFrame() {
  return 2 * (static_cast<int>(SceneObject.edges.size()) + MostSliceSegments()) + 4;
}

int LinesOfAFrame(const Object& object) {
  const auto edges = static_cast<int>(object.edges.size());
  // Bounds the slice by the object's own counts: 32 edges, 24 faces and 16 vertices give 72, so
  // the frame's limit is 2 * (32 + 72) + 4 = 212.
  const auto slice =
      edges + static_cast<int>(object.faces.size()) + static_cast<int>(object.vertices.size());
  return 2 * (edges + slice) + 4;
}
