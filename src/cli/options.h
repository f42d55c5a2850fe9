// The command line: the options that configure the emulated PC and its front end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/version.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"

// Where the PC's screen and keyboard are wanted: --display, or the program's own choice.
enum class DisplayOption { Automatic, Window, Terminal, Headless };
// How the terminal shows the graphics modes: --terminal-graphics, or what the terminal can.
enum class TerminalGraphicsOption { Automatic, Kitty, Sixel, Braille };
// How the window shows a graphics picture: the PC's pixels, or its lines drawn smooth.
enum class LookOption { Pc, Smooth };
// How the binocular pair is shown: two colours over each other, or side by side.
enum class BinocularOption { Colours, CrossEyed, Parallel };

struct Options {
  AdapterKind adapter = AdapterKind::Vga;
  std::optional<int> videoMemoryKB;  // the card's own size when absent
  DisplayOption display = DisplayOption::Automatic;
  std::optional<std::vector<Key>> keys;  // --keys: the script, already parsed
  std::string pngPath;                   // empty: no PNG
  std::string gifPath;                   // empty: no GIF
  std::string svgPath;                   // empty: no SVG
  std::optional<int> gifDelayCentiseconds;
  bool gifEveryPicture = false;     // every picture its own frame, however short
  bool svgPaper = false;            // the SVG on white, its colours darkened to read there
  std::optional<double> refreshHz;  // 0: never wait
  TerminalGraphicsOption terminalGraphics = TerminalGraphicsOption::Automatic;
  LookOption look = LookOption::Pc;
  BinocularOption binocular = BinocularOption::Colours;
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // one line naming the fault; empty when the command line is good
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string UsageText();
// The text of --version: the version, the copyright and the licence, as GNU programs show them.
std::string VersionText();
