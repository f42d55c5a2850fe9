// Comparison of two sets of hypercubes, coordinate by coordinate, within a bound.
#pragma once

#include <gtest/gtest.h>

#include "scene/scene_model.h"

inline void ExpectNear(const HypercubeSet& a, const HypercubeSet& b, double bound) {
  for (int k = 1; k <= 9; ++k) {
    for (int v = 1; v <= 16; ++v) {
      ASSERT_NEAR(a[k].X[v], b[k].X[v], bound) << k << "/" << v;
      ASSERT_NEAR(a[k].Y[v], b[k].Y[v], bound) << k << "/" << v;
      ASSERT_NEAR(a[k].Z[v], b[k].Z[v], bound) << k << "/" << v;
      ASSERT_NEAR(a[k].W[v], b[k].W[v], bound) << k << "/" << v;
    }
  }
}
