// The frame cycle: the next page drawn in the view chosen (the slice cut first when it is on),
// then shown.
#include "pc/pc_operations.h"
#include "render/display_state.h"
#include "render/slice_view.h"
#include "render/view_state.h"
#include "render/views.h"
#include "scene/scene_model.h"

void DrawFrame(bool flatView, Real eyeDistance) {
  // Signed: a lastPage of -1 keeps every frame on page 0.
  if (DisplayPages.drawPage < DisplayPages.lastPage) {
    ++DisplayPages.drawPage;
  } else {
    DisplayPages.drawPage = 0;
  }
  SetActivePage(DisplayPages.drawPage);
  if (SliceView.on != 0) CutSlice(Scene, SliceView.w, LiveSlice);
  if (flatView) {
    DrawFlatView(Scene);
  } else {
    DrawPerspectiveView(Scene, eyeDistance);
  }
  DrawBinocularPass(ViewFlags.binocular != 0, flatView, Scene);
  SetVisualPage(DisplayPages.drawPage);
}
