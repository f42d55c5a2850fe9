// The intro screen's texts. Line 5 shows "]:-BYZ" although the key for it is "[".
#include "control/intro_screen.h"

#include "pc/pc_operations.h"

// Holds the opening text and writes it line by line in array order. The labels are only text:
// ActOnCommand decides what a key does, so a changed command needs its label changed here as well.
const std::array<std::string_view, 14> IntroLines = {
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

// RunProgram clears the screen before this call and waits for a key after it.
void ShowIntro() {
  for (std::string_view line : IntroLines) WriteLine(line);
}
