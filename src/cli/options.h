// The command line: the options that configure the emulated PC and its front end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "choices/adapter.h"
#include "choices/binocular_layout.h"
#include "choices/display.h"
#include "choices/look.h"
#include "choices/terminal_graphics.h"
#include "cli/version.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"

struct Options {
  AdapterKind adapter = AdapterKind::Vga;
  std::optional<int> videoMemoryKB;  // the card's own size when absent
  DisplayChoice display = DisplayChoice::Automatic;
  std::optional<std::vector<Key>> keys;  // --keys: the script, already parsed
  std::string pngPath;                   // empty: no PNG
  std::string gifPath;                   // empty: no GIF
  std::string svgPath;                   // empty: no SVG
  std::string object;                    // a built-in object's name or a file; empty: the cross
  std::string saveObjectPath;            // empty: the object is not written
  std::optional<double> slice;           // --slice: the slice shown from the start, at w
  bool depth = false;                    // --depth: the lines shaded by their depth in w
  std::optional<int> gifDelayCentiseconds;
  bool gifEveryPicture = false;     // every picture its own frame, however short
  bool svgPaper = false;            // the SVG on white, its colours darkened to read there
  std::optional<double> refreshHz;  // 0: never wait
  TerminalGraphicsChoice terminalGraphics = TerminalGraphicsChoice::Automatic;
  Look look = Look::Pc;
  BinocularLayout binocular = BinocularLayout::Colours;
  bool help = false;
  bool version = false;
};

// The farthest --slice reaches either way: the radius every object is shown at, the square root
// of 3, to the three decimals that --help shows.
inline constexpr double kSliceReach = 1.732;

struct ParsedOptions {
  Options options;
  std::string error;  // one line naming the fault; empty when the command line is good
  // The option at fault (its long name without "--") when the fault is in one option's value;
  // empty otherwise.
  const char* errorOption = "";
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string UsageText();
// The text of --version: the version, the copyright and the licence, as GNU programs show them.
std::string VersionText();
