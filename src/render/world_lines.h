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

// The colour of a line of the object from w1 to w2: with DepthShading on a mode with bright
// forms, a colour from 1 to 7 in its bright form where the midpoint lies below w = 0 (nearer the
// eye of the perspective view), else as it is.
std::int16_t DepthColour(std::int16_t colour, double w1, double w2);

// With DepthShading on a mode with bright forms, and a colour from 1 to 7: the next line's record
// takes its ends' nearness in w (1 at w = -ShownRadius() / 2, 0 at w = ShownRadius() / 2) and
// the bright and the dark form of the colour, for a look that blends them along the line.
void SetDepthOfNextLine(std::int16_t colour, double w1, double w2);

// Draws the object's edges (SceneObject's, in their order) from the points' x and y, in
// LineColour, or its depth colour with DepthShading.
void DrawWireframe(const VertexSet& scene);

// Room for the pixels of the points of a set of this size, made with the object.
void MakeWireframeRoom(int points);
