// The slice: the cross-section of the object by the hyperplane w = c in the Scene's own
// coordinates, as segments in four-space (every point's w is c), ready to be drawn like the
// object's edges. Its room is made with the object; cutting allocates nothing.
#pragma once

#include "scene/vertex_set.h"

// Segment i (from 1) runs from point 2i - 1 to point 2i; only the first `count` are the slice's.
struct SliceLines {
  VertexSet points;
  int count = 0;
};

// The most segments a slice of the object shown can have: one for each edge, face and vertex.
int MostSliceSegments();

// Room in `slice` for the most segments, and the cut's own working room, for the object shown.
void MakeSliceRoom(SliceLines& slice);

// Cuts the object's points as `scene` holds them (numbered as the Scene's) by w = c. An edge
// lying in the hyperplane gives itself once, a face it crosses the segment from where it enters
// the face to where it leaves, and a vertex it only touches a segment of no length; a face lying
// in it is given by its sides, the edges. Each face is taken as convex.
void CutSlice(const VertexSet& scene, double c, SliceLines& slice);
