// The views' working sets, one point for each of the Scene's: the projected points and the
// second eye's turned points.
#pragma once

#include "scene/vertex_set.h"

extern VertexSet ProjectedScene;
extern VertexSet SecondEyeScene;
