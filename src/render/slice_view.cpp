// The slice's working sets and its drawing.
#include "render/slice_view.h"

#include "render/display_state.h"
#include "render/view_state.h"
#include "render/world_lines.h"

SliceLines LiveSlice;
SliceLines ProjectedSlice;
SliceLines SecondEyeSlice;

void MakeSliceViewRoom() {
  MakeSliceRoom(LiveSlice);
  MakeSliceRoom(ProjectedSlice);
  MakeSliceRoom(SecondEyeSlice);
}

// With the slice on and `rest` set, a DimColour of 0 still gives false.
bool ObjectDrawn() { return SliceView.on == 0 || (SliceView.rest != 0 && DimColour != 0); }

void DrawObjectOrSlice(const VertexSet& scene, const SliceLines& slice) {
  if (SliceView.on == 0) {
    DrawWireframe(scene);
    return;
  }
  if (ObjectDrawn()) {
    // DrawWireframe takes its colour from the global LineColour, so the pass's own colour is put
    // back before the segments are drawn in it.
    const std::int16_t colour = LineColour;
    LineColour = DimColour;
    DrawWireframe(scene);
    LineColour = colour;
  }
  const VertexSet& p = slice.points;
  for (int i = 1; i <= slice.count; ++i) {
    // Segment i has its ends at points 2i - 1 and 2i: segment 3 joins points 5 and 6.
    const auto from = static_cast<std::size_t>(2 * i - 1);
    // Must come before the line is drawn, as it applies to the next line only.
    SetDepthOfNextLine(LineColour, p.W[from], p.W[from + 1]);
    DrawWorldLine(p.X[from], p.Y[from], p.X[from + 1], p.Y[from + 1],
                  DepthColour(LineColour, p.W[from], p.W[from + 1]));
  }
}
