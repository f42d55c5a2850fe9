// The one road of every line to the screen: world coordinates through the WorldWindow to pixels,
// and the wireframe of the object.
#pragma once

#include <cstdint>

#include "scene/real.h"
#include "scene/vertex_set.h"

// A real rounded to the nearest integer, halves away from zero. A value beyond 32 bits stops the
// program with run-time error 207.
std::int32_t RoundToPixel(double value);

// Draws the line from world (x1, y1) to (x2, y2) in the colour.
void DrawWorldLine(Real x1, Real y1, Real x2, Real y2, std::int16_t colour);

// Draws the object's edges (SceneObject's, in their order) from the points' x and y, in
// LineColour.
void DrawWireframe(const VertexSet& scene);

// Room for the pixels of the points of a set of this size, made with the object.
void MakeWireframeRoom(int points);
