// The frame cycle and the flat view.
#include "control/display_selection.h"
#include "control/program_state.h"
#include "device/device.h"
#include "render/axes.h"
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
