// What a terminal must show for a picture in braille, worked out from the picture alone (not by
// the program's own packer): each dot lit when any pixel of its block is, the blocks the picture
// divided evenly among the dots, the characters from the Unicode braille block's layout.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/rgb_picture.h"

// Where the 4:3 picture stands on a terminal, in cells.
struct BrailleFit {
  int columns, rows, left, top;
};

// The braille character of a dot mask: U+2800 plus the mask, three bytes in UTF-8.
std::string BrailleCharacter(int mask);

// The dot masks of the picture's cells in `fit`, row by row, each cell 2 x 4 dots, each dot set
// when any pixel of its block of the picture is `wanted`. The dots are numbered in the braille
// block's order, 1 2 3 down the left and 4 5 6 down the right, 7 and 8 below them.
std::vector<int> CellMasks(const RgbPicture& picture, const BrailleFit& fit,
                           const std::function<bool(Rgb)>& wanted);

// What a terminal of `rows` rows shows for the picture, as tmux's capture-pane gives it
// (characters only, each line without its trailing blanks): its lit pixels in the cells of `fit`.
std::string ExpectedBrailleScreen(const RgbPicture& picture, const BrailleFit& fit, int rows);
