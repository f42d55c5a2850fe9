// The flat view: the wireframe or the slice from x and y, with the axes.
#include "pc/pc_operations.h"
#include "render/axes.h"
#include "render/slice_view.h"
#include "render/view_state.h"
#include "render/views.h"
#include "render/world_lines.h"

void DrawFlatView(const VertexSet& scene) {
  ClearScreen(0);
  DrawObjectOrSlice(scene, LiveSlice);
  if (ViewFlags.axes != 0) DrawAxes();
}
