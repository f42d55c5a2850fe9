// The perspective view.
#include "pc/pc_operations.h"
#include "render/axes.h"
#include "render/display_state.h"
#include "render/slice_view.h"
#include "render/view_room.h"
#include "render/view_state.h"
#include "render/views.h"
#include "render/world_lines.h"

void ProjectPerspective(const VertexSet& scene, Real d, VertexSet& projected) {
  ProjectPoints(scene, scene.Count(), d, projected);
}

// Fills points 1 to `count`; index 0 and Z of `projected` stay as they were. Neither w + d nor z1
// + d may be zero. With d = 4, the point x = 3, z = 2, w = -2 gives x1 = 6 and z1 = 4, so X = 24 /
// 8 = 3.
void ProjectPoints(const VertexSet& scene, int count, Real d, VertexSet& projected) {
  for (int v = 1; v <= count; ++v) {
    // Each coordinate times d first, then divided by the sum; the first stage's results are
    // stored Reals.
    const Real x1 = (scene.X[v] * d) / (scene.W[v] + d);
    const Real y1 = (scene.Y[v] * d) / (scene.W[v] + d);
    const Real z1 = (scene.Z[v] * d) / (scene.W[v] + d);
    projected.X[v] = (x1 * d) / (z1 + d);
    projected.Y[v] = (y1 * d) / (z1 + d);
    projected.W[v] = scene.W[v];
  }
}

void DrawPerspectiveView(const VertexSet& scene, Real eyeDistance) {
  // When the object is hidden, ProjectedScene keeps an earlier frame's points; DrawObjectOrSlice
  // makes the same test and does not read them.
  if (ObjectDrawn()) ProjectPerspective(scene, eyeDistance, ProjectedScene);
  if (SliceView.on != 0) {
    ProjectPoints(LiveSlice.points, 2 * LiveSlice.count, eyeDistance, ProjectedSlice.points);
    ProjectedSlice.count = LiveSlice.count;
  }
  ClearScreen(0);
  DrawObjectOrSlice(ProjectedScene, ProjectedSlice);
  if (ViewFlags.axes != 0) DrawAxes();
}
