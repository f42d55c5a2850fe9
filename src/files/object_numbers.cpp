// An object as plain numbers, and back.
#include "files/object_numbers.h"

#include <cmath>

namespace {

// Each face takes its size plus its entries, so one triangle gives 4. ObjectNumbers stores this
// total as the third count, and ObjectOfNumbers needs it to check the length of the array.
std::size_t FaceNumbers(const Object& object) {
  std::size_t count = 0;
  for (const auto& face : object.faces) count += 1 + face.size();
  return count;
}

// The number at `at` as a whole number from `least` to `most`, or none.
std::optional<int> WholeAt(const double* numbers, std::size_t at, double least, double most) {
  const double value = numbers[at];
  // The range test is negated so that NaN, which fails both comparisons, is refused too. It must
  // come before the cast, which is defined only for values an int can hold.
  if (!(value >= least && value <= most) || std::floor(value) != value) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::vector<double> ObjectNumbers(const Object& object) {
  // A triangle with 3 vertices, 3 edges and 1 face starts with 3, 3, 4 and takes 3 + 12 + 6 + 4 =
  // 25 numbers.
  std::vector<double> numbers{static_cast<double>(object.vertices.size()),
                              static_cast<double>(object.edges.size()),
                              static_cast<double>(FaceNumbers(object))};
  for (const Point4& p : object.vertices) numbers.insert(numbers.end(), {p.x, p.y, p.z, p.w});
  for (const Edge& e : object.edges) numbers.insert(numbers.end(), {double(e.from), double(e.to)});
  for (const auto& face : object.faces) {
    numbers.push_back(static_cast<double>(face.size()));
    numbers.insert(numbers.end(), face.begin(), face.end());
  }
  return numbers;
}

std::optional<Object> ObjectOfNumbers(const double* numbers, std::size_t count) {
  constexpr double kMost = 1e7;
  if (count < 3) return std::nullopt;
  const auto vertices = WholeAt(numbers, 0, 1, kMost);
  const auto edges = WholeAt(numbers, 1, 0, kMost);
  const auto faceNumbers = WholeAt(numbers, 2, 0, kMost);
  // This exact match lets the vertex and edge loops index without bounds tests of their own. With
  // each count at most 1e7, the sum cannot pass 70000003.
  if (!vertices || !edges || !faceNumbers ||
      count !=
          3 + 4 * std::size_t(*vertices) + 2 * std::size_t(*edges) + std::size_t(*faceNumbers)) {
    return std::nullopt;
  }
  Object object;
  std::size_t at = 3;
  for (int i = 0; i < *vertices; ++i, at += 4) {
    const Point4 p{numbers[at], numbers[at + 1], numbers[at + 2], numbers[at + 3]};
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(p.w))
      return std::nullopt;
    object.vertices.push_back(p);
  }
  for (int i = 0; i < *edges; ++i, at += 2) {
    const auto from = WholeAt(numbers, at, 1, *vertices);
    const auto to = WholeAt(numbers, at + 1, 1, *vertices);
    if (!from || !to) return std::nullopt;
    object.edges.push_back(Edge{*from, *to});
  }
  while (at < count) {
    // The upper bound is what remains after the size itself: with 25 numbers and the size at 21,
    // at most 3 entries can follow.
    const auto size = WholeAt(numbers, at, 3, double(count - at - 1));
    ++at;
    if (!size) return std::nullopt;
    std::vector<int> face;
    for (int i = 0; i < *size; ++i) {
      const auto vertex = WholeAt(numbers, at++, 1, *vertices);
      if (!vertex) return std::nullopt;
      face.push_back(*vertex);
    }
    object.faces.push_back(std::move(face));
  }
  return object;
}
