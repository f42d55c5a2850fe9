// The perspective view.
#include "pc/pc_operations.h"
#include "render/axes.h"
#include "render/display_state.h"
#include "render/view_state.h"
#include "render/views.h"
#include "render/world_lines.h"

// Flattens a copy of the scene by two divisions by depth, first w and then z, and draws that copy,
// so the coordinates the rotations work on stay untouched.
HypercubeSet ProjectPerspective(const HypercubeSet& scene, Real d) {
  HypercubeSet projected;
  OneBased<Real, 16> x1, y1, z1;
  for (int k = 1; k <= 9; ++k) {
    const Hypercube& cube = scene[k];
    for (int v = 1; v <= 16; ++v) {
      // Each coordinate times d first, then divided by the sum; the results are stored Reals.
      x1[v] = (cube.X[v] * d) / (cube.W[v] + d);
      y1[v] = (cube.Y[v] * d) / (cube.W[v] + d);
      z1[v] = (cube.Z[v] * d) / (cube.W[v] + d);
    }
    // The depth here is z1, already scaled by w: with d = 3, X = Z = W = 1 gives x1 = z1 = 0.75,
    // then 2.25 / 3.75 = 0.6.
    for (int v = 1; v <= 16; ++v) {
      projected[k].X[v] = (x1[v] * d) / (z1[v] + d);
      projected[k].Y[v] = (y1[v] * d) / (z1[v] + d);
    }
  }
  return projected;
}

void DrawPerspectiveView(const HypercubeSet& scene, Real eyeDistance) {
  const HypercubeSet projected = ProjectPerspective(scene, eyeDistance);
  ClearScreen(0);
  DrawWireframe(projected);
  if (ViewFlags.axes != 0) DrawAxes();
}
