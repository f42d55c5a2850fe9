// The object as the Scene stores it, and its fitting to the view.
#include "scene/object.h"

#include <algorithm>
#include <cmath>

#include "scene/real.h"

namespace {

// Differences this small beside the radius are what writing and reading leave.
constexpr double kFitted = 1e-9;

}  // namespace

Object AsStored(Object object) {
  for (Point4& p : object.vertices) p = {Real(p.x), Real(p.y), Real(p.z), Real(p.w)};
  return object;
}

double ShownRadius() { return std::sqrt(3.0); }

bool FitToView(Object& object) {
  if (object.vertices.empty()) return false;
  // Brought near 1 first, so that neither the sums nor the squares overflow.
  double largest = 0;
  for (const Point4& p : object.vertices) {
    largest = std::max({largest, std::abs(p.x), std::abs(p.y), std::abs(p.z), std::abs(p.w)});
  }
  if (largest == 0) return false;
  if (largest > 1e100 || largest < 1e-100) {
    for (Point4& p : object.vertices)
      p = {p.x / largest, p.y / largest, p.z / largest, p.w / largest};
  }
  Point4 centre{0, 0, 0, 0};
  for (const Point4& p : object.vertices) {
    centre = {centre.x + p.x, centre.y + p.y, centre.z + p.z, centre.w + p.w};
  }
  const double n = static_cast<double>(object.vertices.size());
  centre = {centre.x / n, centre.y / n, centre.z / n, centre.w / n};
  double radius = 0;
  for (const Point4& p : object.vertices) {
    const double dx = p.x - centre.x, dy = p.y - centre.y, dz = p.z - centre.z, dw = p.w - centre.w;
    radius = std::max(radius, std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw));
  }
  if (!(radius > 0) || !std::isfinite(radius)) return false;
  const double offset = std::sqrt(centre.x * centre.x + centre.y * centre.y + centre.z * centre.z +
                                  centre.w * centre.w);
  if (offset > kFitted * radius) {
    for (Point4& p : object.vertices) {
      p = {p.x - centre.x, p.y - centre.y, p.z - centre.z, p.w - centre.w};
    }
  }
  const double scale = ShownRadius() / radius;
  if (std::abs(scale - 1) > kFitted) {
    for (Point4& p : object.vertices) p = {p.x * scale, p.y * scale, p.z * scale, p.w * scale};
  }
  return true;
}
