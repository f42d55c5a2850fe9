// An object of four-space as data: its vertices, its edges in the order they are drawn, and its
// two-dimensional faces as lists of vertices. The built-in objects are made from their formulas
// (builtin_objects.h); object files are read and written in files/.
#pragma once

#include <string>
#include <vector>

struct Point4 {
  double x, y, z, w;
  friend bool operator==(const Point4&, const Point4&) = default;
};

// Vertex numbers count from 1; an edge is drawn from its first vertex to its second.
struct Edge {
  int from;
  int to;
  friend bool operator==(const Edge&, const Edge&) = default;
};

struct Object {
  std::vector<Point4> vertices;
  std::vector<Edge> edges;
  // Each face its vertex numbers in order around it.
  std::vector<std::vector<int>> faces;
  // The cross only: the axis lines end at sums of two of its vertices (AxisEnds in the scene).
  bool crossAxes = false;
  friend bool operator==(const Object&, const Object&) = default;
};

// The radius every object is shown at: the cross's, whose farthest vertices lie sqrt(3) from
// the centre.
double ShownRadius();

// The object with each coordinate as the Scene stores it, as a Real.
Object AsStored(Object object);

// Moves the object's centre (the mean of its vertices) to the origin and scales it to
// ShownRadius(). An object already centred and of that radius, to nine digits, is left as it
// is, so that one written and read again is the same. False when its vertices all coincide.
bool FitToView(Object& object);
