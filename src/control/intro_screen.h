// The intro screen: the title and the command keys, shown on the text screen at start.
#pragma once

#include <array>
#include <string_view>

// The fourteen lines, each written whole, blanks included.
extern const std::array<std::string_view, 14> IntroLines;

void ShowIntro();
