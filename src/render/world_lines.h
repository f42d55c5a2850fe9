// The one road of every line to the screen: world coordinates through the WorldWindow to pixels,
// and the wireframe of a whole set of hypercubes.
#pragma once

#include <array>
#include <cstdint>

#include "scene/real.h"
#include "scene/scene_model.h"

struct Edge {
  int from;
  int to;
};

// The 32 edges of a hypercube in drawing order, each drawn from its first vertex to its second.
extern const std::array<Edge, 32> HypercubeEdges;

// A real rounded to the nearest integer, halves away from zero. A value beyond 32 bits stops the
// program with run-time error 207.
std::int32_t RoundToPixel(double value);

// Draws the line from world (x1, y1) to (x2, y2) in the colour.
void DrawWorldLine(Real x1, Real y1, Real x2, Real y2, std::int16_t colour);

// Draws the 288 edges of the nine hypercubes from their x and y, in LineColour.
void DrawWireframe(const HypercubeSet& scene);
