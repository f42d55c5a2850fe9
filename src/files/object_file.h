// Object files: the 4OFF format that four-dimensional polytope programs write (a "4OFF" line,
// the counts of vertices, faces, edges and cells, vertices of four coordinates, faces as lists
// of vertices from 0, cells as lists of faces; edges are the faces' sides), and a plain form a
// person can type: "v x y z w", "e i j" and "f i j k ..." lines, vertices counted from 1. Both
// take "#" comments.
#pragma once

#include <string>
#include <string_view>

#include "scene/object.h"

// The most vertices, and the most edges, an object file may give.
inline constexpr int kMostObjectVertices = 100000;
inline constexpr int kMostObjectEdges = 100000;

// Reads an object from the text of a file, which `name` names in the one line of a fault. The
// object is as the file gives it, not yet fitted to the view.
bool ParseObjectText(std::string_view text, const std::string& name, Object& object,
                     std::string& error);

// Reads the file at the path ("-": standard input), then fits the object to the view; a fault,
// a vertex set that all coincides included, is one line in `error`.
bool ReadObjectFile(const std::string& path, Object& object, std::string& error);

// The object as a 4OFF file, its coordinates written so that they read back exactly. An object
// with an edge that is no face's side, which 4OFF cannot hold, is written in the plain form.
std::string ObjectFileText(const Object& object);

// Writes ObjectFileText(object) to the path, whole or not at all.
bool WriteObjectFile(const std::string& path, const Object& object, std::string& error);
