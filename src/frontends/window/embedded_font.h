// The monospace font of the window's text screen, DejaVu Sans Mono, carried inside the program
// (the build writes its bytes into a source file) so that the program finds it anywhere.
#pragma once

#include <cstddef>

extern const unsigned char kEmbeddedFont[];
extern const std::size_t kEmbeddedFontSize;
