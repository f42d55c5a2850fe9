// The views' working sets, sized when the object is made.
#include "render/view_room.h"

#include "render/views.h"
#include "render/world_lines.h"
#include "scene/scene_model.h"

VertexSet ProjectedScene;
VertexSet SecondEyeScene;

void MakeViewRoom() {
  const int points = Scene.Count();
  ProjectedScene.Resize(points);
  SecondEyeScene.Resize(points);
  MakeWireframeRoom(points);
}

int MostLinesOfAFrame() { return 2 * static_cast<int>(SceneObject.edges.size()) + 4; }

int LinesOfAFrame(const Object& object) { return 2 * static_cast<int>(object.edges.size()) + 4; }
