// The objects the program knows by name: the cross of nine hypercubes (the default), the six
// regular polychora and the duoprisms, each made from its formula, centred and scaled to the
// cross's radius.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scene/object.h"

// The nine unit hypercubes exactly as the program places them, vertices 16 (k - 1) + 1 to 16 k
// hypercube k's, and its 288 edges in drawing order.
Object CrossObject();

// Hypercube k (1 to 9) of the cross with lowest corner (x0, y0, z0, w0) and edge 1: its vertices
// become vertices 16 (k - 1) + 1 to 16 k of the object, which has room for them.
void BuildHypercube(Object& cross, int k, double x0, double y0, double z0, double w0);

// The 32 edges of a hypercube in drawing order, in the vertex numbering of BuildHypercube.
extern const Edge HypercubeEdges[32];

// The object of a name: "cross", "5-cell", "tesseract", "16-cell", "24-cell", "120-cell",
// "600-cell", or "duoprism:P,Q" with P and Q from 3 to 24. Nothing for any other name.
std::optional<Object> BuiltInObject(std::string_view name);

// The names as help and completion list them, "duoprism:P,Q" standing for the duoprisms.
inline constexpr std::string_view kBuiltInObjectNames[] = {
    "cross", "5-cell", "tesseract", "16-cell", "24-cell", "120-cell", "600-cell", "duoprism:P,Q"};
inline constexpr int kLeastPolygonSides = 3;
inline constexpr int kMostPolygonSides = 24;

// The object an --object of a built-in name shows, the cross for none; an unknown name is one
// line in `error`, listing the names.
std::optional<Object> NamedObject(const std::string& name, std::string& error);
