// The second image of the binocular pair: the Scene turned about the screen's vertical axis (in
// the X-Z plane) by -5 degrees in the flat view or -3 in the perspective view.
#include <cmath>

#include "render/display_state.h"
#include "render/slice_view.h"
#include "render/view_room.h"
#include "render/view_state.h"
#include "render/views.h"
#include "render/world_lines.h"
#include "scene/rotation_step.h"

namespace {

// The first `count` points turned into `turned`, which holds a copy of them.
void TurnForSecondEye(VertexSet& turned, int count, Real s, Real c) {
  for (int i = 1; i <= count; ++i) {
    const auto v = static_cast<std::size_t>(i);
    const Real x = turned.X[v];
    const Real z = turned.Z[v];
    turned.X[v] = c * x - s * z;
    turned.Z[v] = s * x + c * z;
  }
}

// The first `count` points of `from` into `to`, which has room for them.
void CopyPoints(const VertexSet& from, int count, VertexSet& to) {
  for (int i = 1; i <= count; ++i) {
    const auto v = static_cast<std::size_t>(i);
    to.X[v] = from.X[v];
    to.Y[v] = from.Y[v];
    to.Z[v] = from.Z[v];
    to.W[v] = from.W[v];
  }
}

}  // namespace

void DrawBinocularPass(bool binocular, bool flatView, const VertexSet& live) {
  if (!binocular) return;
  VertexSet& scene = SecondEyeScene;
  const bool object = ObjectDrawn();
  const bool slice = SliceView.on != 0;
  if (object) scene = live;
  LineColour = SecondColour;
  DrawnImage = LineImage::Second;
  const Real angle = flatView ? -5.0 : -3.0;
  const Real s = std::sin(angle * kDegreeFactor);
  const Real c = std::cos(angle * kDegreeFactor);
  if (object) TurnForSecondEye(scene, scene.Count(), s, c);
  const int slicePoints = 2 * LiveSlice.count;
  if (slice) {
    CopyPoints(LiveSlice.points, slicePoints, SecondEyeSlice.points);
    SecondEyeSlice.count = LiveSlice.count;
    TurnForSecondEye(SecondEyeSlice.points, slicePoints, s, c);
  }
  if (flatView) {
    DrawObjectOrSlice(scene, SecondEyeSlice);
  } else {
    if (object) ProjectPerspective(scene, EyeDistance, ProjectedScene);
    if (slice) {
      ProjectPoints(SecondEyeSlice.points, slicePoints, EyeDistance, ProjectedSlice.points);
      ProjectedSlice.count = SecondEyeSlice.count;
    }
    DrawObjectOrSlice(ProjectedScene, ProjectedSlice);
  }
  LineColour = MainColour;
  DrawnImage = LineImage::Ordinary;
}
