// The intro screen as a user reads it, written out here by hand: the tests hold the program's text
// against these lines, never against the program's own table, so that a changed letter fails.
#pragma once

#include <array>
#include <string_view>

// The fourteen lines, blanks included, the first at the top of the cleared screen.
inline constexpr std::array<std::string_view, 14> kIntroScreen = {
    "",
    " VELTOR program by Quillantrex",
    "",
    " 1:XW 2:YW 3:ZW 4:XY 5:XZ 6:YZ 7:BXW 8:BYW 9:BZW 0:BXY -:BXZ =:BYZ ",
    " A:-XW S:-YW D:-ZW F:-XY G:-XZ H:-YZ J:-BXW K:-BYW L:-BZW ;:-BXY ':-BXZ ]:-BYZ ",
    " R:  RESET              ",
    " M:  MOVIE from current position. VERY LONG movie! ",
    " O:  AXIS TOGGLE        ",
    " B:  BINOCULAR TOGGLE   ",
    " P:  PERSPECTIVE TOGGLE ",
    " Z:  ZOOM               ",
    " U:  UNZOOM             ",
    " Q:  QUIT               ",
    " Hit Return to start.   ",
};
