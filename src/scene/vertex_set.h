// Points of four-space held as four coordinate arrays numbered from 1, as the program's model
// numbers its vertices: the Scene, the BodyScene and the working copies of the rotations and
// the views. A set is sized when the object is made; copying one set onto another of its size
// allocates nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "scene/real.h"

class Coordinates {
 public:
  Real& operator[](std::size_t i) { return items_[i - 1]; }
  const Real& operator[](std::size_t i) const { return items_[i - 1]; }
  std::size_t Size() const { return items_.size(); }
  void Resize(std::size_t count) { items_.resize(count); }
  friend bool operator==(const Coordinates& a, const Coordinates& b) {
    if (a.items_.size() != b.items_.size()) return false;
    for (std::size_t i = 0; i < a.items_.size(); ++i) {
      if (static_cast<double>(a.items_[i]) != static_cast<double>(b.items_[i])) return false;
    }
    return true;
  }

 private:
  std::vector<Real> items_;
};

// Point v is (X[v], Y[v], Z[v], W[v]).
struct VertexSet {
  Coordinates X, Y, Z, W;

  int Count() const { return static_cast<int>(X.Size()); }
  void Resize(int count) {
    const auto size = static_cast<std::size_t>(count);
    X.Resize(size);
    Y.Resize(size);
    Z.Resize(size);
    W.Resize(size);
  }
  friend bool operator==(const VertexSet&, const VertexSet&) = default;
};
