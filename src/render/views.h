// The pictures of one frame: the flat and the perspective view, the binocular pass, and the
// frame cycle that puts them on a page and shows it.
#pragma once

#include "scene/real.h"
#include "scene/scene_model.h"

// One complete, page-flipped picture of the live Scene.
void DrawFrame(bool flatView, Real eyeDistance);

// Clears the page and draws the wireframe from x and y, then the axes when they are on.
void DrawFlatView(const HypercubeSet& scene);

// The two-stage central projection: towards an eye at w = -d into three-space, then towards an
// eye at z = -d onto the plane. Fills x and y of every vertex of the result.
HypercubeSet ProjectPerspective(const HypercubeSet& scene, Real d);

// Clears the page and draws the projected wireframe, then the unprojected axes when on.
void DrawPerspectiveView(const HypercubeSet& scene, Real eyeDistance);

// With binocular set, adds the Scene as a second eye sees it, in SecondColour.
void DrawBinocularPass(bool binocular, bool flatView, const HypercubeSet& scene);
