// The second image of the binocular pair: the Scene turned about the screen's vertical axis (in
// the X-Z plane) by -5 degrees in the flat view or -3 in the perspective view.
#include <cmath>

#include "render/display_state.h"
#include "render/view_state.h"
#include "render/views.h"
#include "render/world_lines.h"
#include "scene/rotation_step.h"

void DrawBinocularPass(bool binocular, bool flatView, const HypercubeSet& live) {
  if (!binocular) return;
  HypercubeSet scene = live;
  LineColour = SecondColour;
  DrawnImage = LineImage::Second;
  const Real angle = flatView ? -5.0 : -3.0;
  const Real s = std::sin(angle * kDegreeFactor);
  const Real c = std::cos(angle * kDegreeFactor);
  for (int k = 1; k <= 9; ++k) {
    Hypercube& cube = scene[k];
    for (int i = 1; i <= 16; ++i) {
      const Real x = cube.X[i];
      const Real z = cube.Z[i];
      cube.X[i] = c * x - s * z;
      cube.Z[i] = s * x + c * z;
    }
  }
  if (flatView) {
    DrawWireframe(scene);
  } else {
    DrawWireframe(ProjectPerspective(scene, EyeDistance));
  }
  LineColour = MainColour;
  DrawnImage = LineImage::Ordinary;
}
