// The pictures of one frame: the flat and the perspective view, the binocular pass, and the
// frame cycle that puts them on a page and shows it.
#pragma once

#include "scene/object.h"
#include "scene/real.h"
#include "scene/vertex_set.h"

// One complete, page-flipped picture of the live Scene.
void DrawFrame(bool flatView, Real eyeDistance);

// Clears the page and draws the wireframe from x and y, then the axes when they are on.
void DrawFlatView(const VertexSet& scene);

// The two-stage central projection: towards an eye at w = -d into three-space, then towards an
// eye at z = -d onto the plane. Fills x and y of every point of `projected` (w as it was, for the
// depth shading), which has the scene's size.
void ProjectPerspective(const VertexSet& scene, Real d, VertexSet& projected);
// The same for the first `count` points alone.
void ProjectPoints(const VertexSet& points, int count, Real d, VertexSet& projected);

// Clears the page and draws the projected wireframe, then the unprojected axes when on.
void DrawPerspectiveView(const VertexSet& scene, Real eyeDistance);

// With binocular set, adds the Scene as a second eye sees it, in SecondColour.
void DrawBinocularPass(bool binocular, bool flatView, const VertexSet& scene);

// Room in the views' working sets for the points of the Scene, made with the object.
void MakeViewRoom();

// The most lines a frame draws: the object's edges and its slice in both images of the pair, and
// the axes.
int MostLinesOfAFrame();
// The same for an object not yet made the program's.
int LinesOfAFrame(const Object& object);
