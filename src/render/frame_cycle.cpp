// The frame cycle and the flat view.
#include "pc/pc_operations.h"
#include "render/axes.h"
#include "render/display_state.h"
#include "render/view_state.h"
#include "render/views.h"
#include "render/world_lines.h"

void DrawFrame(bool flatView, Real eyeDistance) {
  // Signed: a lastPage of -1 keeps every frame on page 0.
  if (DisplayPages.drawPage < DisplayPages.lastPage) {
    ++DisplayPages.drawPage;
  } else {
    DisplayPages.drawPage = 0;
  }
  SetActivePage(DisplayPages.drawPage);
  if (flatView) {
    DrawFlatView(Scene);
  } else {
    DrawPerspectiveView(Scene, eyeDistance);
  }
  DrawBinocularPass(ViewFlags.binocular != 0, flatView, Scene);
  SetVisualPage(DisplayPages.drawPage);
}

void DrawFlatView(const HypercubeSet& scene) {
  ClearScreen(0);
  DrawWireframe(scene);
  if (ViewFlags.axes != 0) DrawAxes();
}
