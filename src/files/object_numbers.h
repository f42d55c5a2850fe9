// An object as plain numbers, as the page hands the object of a file from the movie recorder
// (which reads object files) to the page's program: the counts of vertices, edges and face
// numbers, each vertex's four coordinates, each edge's two vertices, and each face as its count
// of vertices followed by them.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "scene/object.h"

std::vector<double> ObjectNumbers(const Object& object);

// The object of the numbers; none where they do not make one (a count that does not add up, a
// vertex number out of range, a face of fewer than three vertices).
std::optional<Object> ObjectOfNumbers(const double* numbers, std::size_t count);
