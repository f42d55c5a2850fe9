// Comparison of two sets of points, coordinate by coordinate, within a bound.
#pragma once

#include <gtest/gtest.h>

#include "scene/vertex_set.h"

inline void ExpectNear(const VertexSet& a, const VertexSet& b, double bound) {
  ASSERT_EQ(a.Count(), b.Count());
  for (std::size_t v = 1; v <= static_cast<std::size_t>(a.Count()); ++v) {
    ASSERT_NEAR(a.X[v], b.X[v], bound) << v;
    ASSERT_NEAR(a.Y[v], b.Y[v], bound) << v;
    ASSERT_NEAR(a.Z[v], b.Z[v], bound) << v;
    ASSERT_NEAR(a.W[v], b.W[v], bound) << v;
  }
}
