// The display and keyboard operations of the PC: the program's only way to the screen, the
// keyboard and the text screen. They act on the emulated PC that main() installs.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/page_lines.h"
#include "pc/video_config.h"

// Switches to a BIOS video mode (18, 16, 4, 6), or with -1 back to the mode found at start-up.
// Returns nonzero when the adapter has the mode.
std::int16_t SetVideoMode(std::int16_t mode);

// Fills the record with the current mode and adapter.
void GetVideoConfig(VideoConfig& config);

// Colour number 0 shows this colour (0x00RRGGBB; 0 is black). Returns the former value.
std::int32_t SetBackgroundColour(std::int32_t colour);

// Chooses one of the four palettes of the 320x200 four-colour mode. Returns the former one.
std::int16_t SelectPalette(std::int16_t palette);

// The page that clearing and drawing go to, and the page on view.
std::int16_t SetActivePage(std::int16_t page);
std::int16_t SetVisualPage(std::int16_t page);

// The colour of the lines that follow; a number above the mode's highest becomes the highest.
std::int16_t SetColour(std::int16_t colour);

// Line drawing in pixels, clipped to the page. Each point comes with the one the program computed
// before rounding it to (x, y), and each line with the image it belongs to: the page keeps its
// lines so, and its pixels are those of (x, y) alone.
void MoveTo(std::int16_t x, std::int16_t y, const ExactPoint& exact);
void LineTo(std::int16_t x, std::int16_t y, const ExactPoint& exact, LineImage image);

// The depth of the next line drawn, which its page keeps with it; it changes none of the page's
// pixels. The line after it has none unless this is called again.
void SetLineDepth(const LineDepth& depth);

// With 0, every pixel of the active page takes colour 0.
void ClearScreen(std::int16_t area);

// The text screen: blank it with the cursor top left, or write a line at the cursor.
void ClearTextScreen();
void WriteLine(std::string_view text);

// Waits for a key and returns its character code, or 0 for a key without one, whose scan code
// the next call returns at once.
std::uint8_t ReadKey();
