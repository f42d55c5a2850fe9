// Fuzzes the object-file reader: any text either reads as an object whose edges and faces name
// its own vertices, or gets one line naming the file and the line; an object read is written and
// read again to the same text, and fits the view within the cross's radius or is refused.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/object_file.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

bool InRange(int v, const Object& object) {
  return v >= 1 && v <= static_cast<int>(object.vertices.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Object object;
  std::string error;
  if (!ParseObjectText(text, "in", object, error)) {
    Require(error.rfind("in:", 0) == 0 && error.find('\n') == std::string::npos);
    return 0;
  }
  Require(!object.vertices.empty());
  Require(static_cast<int>(object.vertices.size()) <= kMostObjectVertices);
  Require(static_cast<int>(object.edges.size()) <= kMostObjectEdges);
  for (const Edge& edge : object.edges) {
    Require(InRange(edge.from, object) && InRange(edge.to, object) && edge.from != edge.to);
  }
  for (const auto& face : object.faces) {
    Require(face.size() >= 3);
    for (int v : face) Require(InRange(v, object));
  }
  const std::string once = ObjectFileText(object);
  Object again;
  Require(ParseObjectText(once, "again", again, error));
  const std::string twice = ObjectFileText(again);
  Require(twice == once);
  Object third;
  Require(ParseObjectText(twice, "third", third, error) && third == again);
  if (FitToView(object)) {
    for (const Point4& p : object.vertices) {
      const double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z + p.w * p.w);
      Require(r <= std::sqrt(3.0) * (1 + 1e-8));
    }
  }
  return 0;
}
