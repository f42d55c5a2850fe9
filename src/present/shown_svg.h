// The shown screen as the SVG writer takes it.
#pragma once

#include "files/svg_writer.h"
#include "present/shown_screen.h"

// The SVG picture of the screen: its page, lines and monitor, the text screen as text, and side
// by side the halves' images.
SvgPicture ShownSvgPicture(const ShownScreen& screen);
