// The second image of the binocular pair: the Scene turned about the screen's vertical axis (in
// the X-Z plane) by -5 degrees in the flat view or -3 in the perspective view.
#include <cmath>

#include "render/display_state.h"
#include "render/view_room.h"
#include "render/view_state.h"
#include "render/views.h"
#include "render/world_lines.h"
#include "scene/rotation_step.h"

void DrawBinocularPass(bool binocular, bool flatView, const VertexSet& live) {
  if (!binocular) return;
  VertexSet& scene = SecondEyeScene;
  scene = live;
  LineColour = SecondColour;
  DrawnImage = LineImage::Second;
  const Real angle = flatView ? -5.0 : -3.0;
  const Real s = std::sin(angle * kDegreeFactor);
  const Real c = std::cos(angle * kDegreeFactor);
  const int count = scene.Count();
  for (int i = 1; i <= count; ++i) {
    const Real x = scene.X[i];
    const Real z = scene.Z[i];
    scene.X[i] = c * x - s * z;
    scene.Z[i] = s * x + c * z;
  }
  if (flatView) {
    DrawWireframe(scene);
  } else {
    ProjectPerspective(scene, EyeDistance, ProjectedScene);
    DrawWireframe(ProjectedScene);
  }
  LineColour = MainColour;
  DrawnImage = LineImage::Ordinary;
}
