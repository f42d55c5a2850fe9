// The slice as the views draw it: cut from the live Scene once a frame, then projected or turned
// for the second eye like the object's points, and drawn with or instead of the object.
#pragma once

#include "scene/real.h"
#include "scene/slice.h"
#include "scene/vertex_set.h"

// The slice of the live Scene, its projection and its second eye's image; room made with the
// object.
extern SliceLines LiveSlice;
extern SliceLines ProjectedSlice;
extern SliceLines SecondEyeSlice;

void MakeSliceViewRoom();

// Whether the whole object is drawn: without the slice, or faintly under it.
bool ObjectDrawn();

// The object's edges, or with the slice on its segments (over the object in DimColour where
// that is shown), in LineColour.
void DrawObjectOrSlice(const VertexSet& scene, const SliceLines& slice);
