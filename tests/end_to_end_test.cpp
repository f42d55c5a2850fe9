// The built binary, run with key scripts: its text output, its pictures, its exit status, and
// the faults on its command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "control/movie.h"
#include "support/child_process.h"
#include "support/gif_file.h"
#include "support/intro_screen_text.h"
#include "support/png_file.h"
#include "support/test_files.h"

namespace {

// Builds the intro as standard output carries it, with a line feed after each line of the screen.
std::string IntroText() {
  std::string text;
  for (auto line : kIntroScreen) text += std::string(line) + "\n";
  return text;
}

// The colours as they stand in the PNG: a channel that is on has the level 0xAA, not 0xFF, so a
// change to the palette's levels fails the pixel checks.
const Rgb kBlack{0, 0, 0}, kBlue{0, 0, 0xAA}, kCyan{0, 0xAA, 0xAA}, kRed{0xAA, 0, 0};

}  // namespace

TEST(EndToEnd, QuitAtTheIntroPrintsTheIntroThenTheFarewell) {
  // The q is taken at the intro, before a picture is drawn, and still goes through the normal
  // ending with its farewell.
  const ProcessRun run = RunVeltor({"--keys=q"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, IntroText() + "Thanks for using VELTOR\n");
  EXPECT_EQ(run.err, "");
}

TEST(EndToEnd, AScriptThatRunsOutEndsWithoutTheFarewell) {
  // None of these keys is Q, so the script simply ends. That counts as success, and the output
  // stops after the intro.
  const ProcessRun run = RunVeltor({"--keys=123"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, IntroText());
}

TEST(EndToEnd, ThePictureOfTheResetSceneOnEachScreen) {
  // One screen and where the scene must fall on it: the corners of the central square, which lie
  // half a unit from the origin, the row of the origin, and the row where the y axis ends at 1.
  struct Case {
    std::vector<std::string> options;
    int width, height;
    int left, top, right, bottom, originY, unitY;
  };
  // Columns follow from 80 pixels a unit: 320 - 40 = 280 and 320 + 40 = 360. Rows depend on the
  // height. With 350 rows a unit is about 65.8, so the y axis ends at 175 - 65.8, row 109; with
  // 480 rows it is about 90.2, so it ends at 240 - 90.2, row 150.
  const Case cases[] = {
      {{}, 640, 350, 280, 142, 360, 208, 175, 109},
      {{"--video-memory=512"}, 640, 480, 280, 195, 360, 285, 240, 150},
      {{"--adapter=ega"}, 640, 350, 280, 142, 360, 208, 175, 109},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    std::vector<std::string> arguments = {"--keys={Enter}", "--png=" + folder.Path("a.png")};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(RunVeltor(arguments).exitStatus, 0);
    // An unreadable or absent picture gives an empty optional, so the assertion has to come before
    // the dereference.
    const std::optional<RgbPicture> read = ReadPng(folder.Path("a.png"));
    ASSERT_TRUE(read);
    const RgbPicture& png = *read;
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);
    // The four corners of the square and the point where its left side crosses the row of the
    // origin.
    for (auto [x, y] : {std::pair{c.left, c.top},
                        {c.right, c.top},
                        {c.left, c.bottom},
                        {c.right, c.bottom},
                        {c.left, c.originY}}) {
      EXPECT_EQ(png.At(x, y), kBlue) << x << "," << y;
    }
    // Checks that the drawing stops where it should: black just outside the corner and one pixel
    // beyond the ends of both axes. The x axis ends at column 320 + 80 = 400, so 401 is empty.
    EXPECT_EQ(png.At(c.left - 1, c.top - 1), kBlack);
    EXPECT_EQ(png.At(400, c.originY), kCyan);
    EXPECT_EQ(png.At(320, c.unitY), kCyan);
    EXPECT_EQ(png.At(401, c.originY), kBlack);
    EXPECT_EQ(png.At(320, c.unitY - 1), kBlack);
    // The picture is the sole file left in the folder, so a run may not leave a temporary file
    // beside it.
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"a.png"});
  }
}

TEST(EndToEnd, FourAndTwoColourScreens) {
  // The expected size of the screen, the colour of the scene's lines and the colour of the axes.
  struct Case {
    std::string adapter;
    int width, height;
    Rgb main, axis;
  };
  // The first two adapters show a red scene with brown axes. On the other two both colours are
  // white, so there the checks show that a line is present but not which one.
  const Case cases[] = {
      {"cga", 320, 200, {0xAA, 0, 0}, {0xAA, 0x55, 0}},
      {"mcga", 320, 200, {0xAA, 0, 0}, {0xAA, 0x55, 0}},
      {"hercules", 640, 200, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}},
      {"mono", 640, 200, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    ASSERT_EQ(
        RunVeltor({"--keys={Enter}", "--adapter=" + c.adapter, "--png=" + folder.Path("a.png")})
            .exitStatus,
        0);
    const std::optional<RgbPicture> read = ReadPng(folder.Path("a.png"));
    ASSERT_TRUE(read);
    const RgbPicture& png = *read;
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);
    // The square's corner at world (-0.5, 0.5), and the end of the x axis at (1, 0).
    const auto column = [&](double x) {
      return static_cast<int>(std::round((x + 4) * c.width / 8));
    };
    // World y grows upward and rows count downward, so the scaled value is taken from the height.
    // At 200 rows, 0.5 gives 3.16 * 200 / 5.32 = 118.8, rounded to 119, and so row 81; 0 gives row
    // 100.
    const auto row = [&](double y) {
      return c.height - static_cast<int>(std::round((y + 2.66) * c.height / 5.32));
    };
    EXPECT_EQ(png.At(column(-0.5), row(0.5)), c.main) << c.adapter;
    EXPECT_EQ(png.At(column(1), row(0)), c.axis) << c.adapter;
  }
}

TEST(EndToEnd, BinocularPairInRed) {
  ScratchFolder folder;
  // The b is the intro key and the command at once, so the one picture of this run already shows
  // the pair.
  ASSERT_EQ(RunVeltor({"--keys=b", "--png=" + folder.Path("b.png")}).exitStatus, 0);
  const std::optional<RgbPicture> read = ReadPng(folder.Path("b.png"));
  ASSERT_TRUE(read);
  const RgbPicture& png = *read;
  int red = 0;
  // The comparison adds 1 for a red pixel and 0 for another. More than 500 is far beyond a few
  // stray dots, yet leaves the exact drawing of the lines free.
  for (const Rgb& p : png.pixels) red += p == kRed;
  EXPECT_GT(red, 500);
}

TEST(EndToEnd, BadInputIsRefusedWithOneLineAndNothingWritten) {
  ScratchFolder folder;
  // A valid picture file goes with nearly all the faulty command lines, so a run that got past its
  // fault would leave x.png in the folder.
  const std::string png = "--png=" + folder.Path("x.png");
  // A faulty command line and a piece of text that the message on standard error must contain.
  struct Case {
    std::vector<std::string> arguments;
    std::string mentions;
  };
  // The cases cover unknown, misspelt and ambiguous options, absent, unwanted or unusable values,
  // faults in the key script, output paths that cannot be written, options that contradict each
  // other, and stray words. A stray word is refused after -- as well. Where a full sentence is
  // given, the list of names or the suggestion in it is part of what is checked.
  const Case cases[] = {
      {{"--keys=1", "--frobnicate", png}, "--frobnicate"},
      {{"--keys", png}, "--keys"},
      {{"--keys=1", "--adapter=tandy", png}, "tandy"},
      {{"--keys=1", "--adapter", png}, "--adapter"},
      {{"--keys=1", "--video-memory=lots", png}, "lots"},
      {{"--keys=1", "--video-memory=0", png}, "--video-memory"},
      {{"--keys=1", "--video-memory=99999", png}, "--video-memory"},
      {{"--keys=1{Upp}", png}, "{Upp}"},
      {{"--keys=1{Up", png}, "unclosed brace"},
      {{"--keys=1", "--png=" + folder.Path("missing/x.png")}, "does not exist"},
      {{"--keys=1", "--png=" + folder.Path("")}, "is a folder"},
      {{"--keys=1", "--display=vr", png}, "vr"},
      {{"--keys=1", "--terminal-graphics=regis", png},
       "unknown terminal graphics 'regis' (one of auto, kitty, sixel, braille)"},
      {{"--keys=1", "--look=crisp", png}, "unknown look 'crisp' (one of pc, smooth)"},
      {{"--keys=1", "--binocular=crossed", png},
       "unknown binocular layout 'crossed' (one of colours, cross-eyed, parallel)"},
      {{"--keys=1", "--svg=" + folder.Path("missing/x.svg"), png}, "does not exist"},
      {{"--keys=1", "--save-object=" + folder.Path("missing/x.4off"), png},
       "cannot write object file"},
      {{"--keys=1", "--object=", png}, "--object needs the name of an object or a file"},
      {{"--display=headless", png}, "--keys"},
      {{"--keys=1", "--display=window", png}, "cannot go with"},
      {{"stray", png}, "stray"},
      {{"--keys=1", "--", "stray", png}, "stray"},
      {{"--kyes=1", png}, "unknown option '--kyes'; did you mean --keys?"},
      {{"--keys=1", "--adaptor=ega", png}, "did you mean --adapter?"},
      {{"--keys=1", "--gi=" + folder.Path("x.gif"), png},
       "'--gi' is ambiguous: --gif, --gif-delay, --gif-every-picture"},
      {{"--keys=1", png, "--refresh"}, "option --refresh needs a value"},
      {{"--keys=1", "--help=yes", png}, "--help takes no value"},
      {{"--keys=1", "-x", png}, "unknown option '-x'"},
      {{"-keys=1", png}, "did you mean --keys?"},
  };
  for (const Case& c : cases) {
    // The checks are expectations and not assertions, so one wrong message does not hide the
    // results of the cases after it.
    const ProcessRun run = RunVeltor(c.arguments);
    EXPECT_EQ(run.exitStatus, 2) << c.mentions;
    // Not even the intro may appear: a command line is refused before the program starts to show
    // its screen.
    EXPECT_EQ(run.out, "") << c.mentions;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    // Counts line feeds, so a message without its closing line feed fails just as one of two lines
    // does.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // Checked once after the loop, because the cases share the folder and none of them may write to
  // it.
  EXPECT_TRUE(folder.Files().empty());
}

// The help is compared character by character, so a change of wording, spacing or line breaks in
// the program has to be made in this literal too.
TEST(EndToEnd, HelpAndVersion) {
  // The help as a user reads it, written out here once.
  const std::string kHelp = R"(Usage: veltor [OPTION]...
A viewer for objects of four-dimensional space, by default a cross of nine
hypercubes.

A value goes after '=' or as the next word (--png=FILE or --png FILE), and an
option may be shortened to any beginning that is its alone (--dis, --vid).
A FILE of - is standard output.

  --display=window|terminal|headless
                      where the PC's screen is shown (default: headless with
                      --keys, else a window, else the terminal)
  --keys=SCRIPT       run headless, typing SCRIPT: each character is a key;
                      {Enter} {Esc} {Tab} {Backspace} {Space} {Up} {Down}
                      {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del}
                      {F1}..{F12} are named keys, {Alt+X} is Alt with a
                      letter, digit, - or =, {Ctrl+X} is Ctrl with a letter,
                      and {{} is a brace
  --object=NAME|FILE  the object shown: cross (default), the regular polychora
                      5-cell, tesseract, 16-cell, 24-cell, 120-cell and
                      600-cell, duoprism:P,Q (P and Q sides, 3 to 24), or a
                      file in 4OFF or the plain form (v x y z w, e i j,
                      f i j k ...); - is standard input; F4 shows the next
  --save-object=FILE  write the object shown as a 4OFF file
  --slice[=C]         start with the slice (C): the object cut by the
                      hyperplane w = C, from -1.732 to 1.732 (default 0)
  --depth             each line of the object in the bright form of its colour
                      where it lies nearer in w, the dark form where farther,
                      blended along it in the smooth look and the SVG; W
                      turns it on and off
  --png=FILE          write the last picture shown as a PNG
  --svg=FILE          write the last picture shown as an SVG of its lines
  --svg-paper         the SVG for paper: a white background, the colours
                      darkened to read on it
  --gif=FILE          record the pictures shown as an animated GIF
  --gif-delay=CS      the GIF's frame delay in centiseconds
  --gif-every-picture
                      every picture its own frame, even of 1 centisecond
                      (by default the pictures within 2 centiseconds are one
                      frame: browsers show shorter frames for longer)
  --adapter=NAME      vga (default), ega, mcga, cga, olivetti, hercules, mono
  --video-memory=KB   the adapter's video memory in kilobytes
  --refresh=HZ        the display's refresh rate; 0 never waits
  --terminal-graphics=auto|kitty|sixel|braille
                      how the terminal shows pictures (default: kitty's
                      graphics or sixel where the terminal answers that it
                      has them, else braille)
  --look=pc|smooth    the window's picture: the PC's pixels (default) or smooth
                      lines at the screen's resolution; F2 switches
  --binocular=LAYOUT  the binocular pair (B): colours (default) over each
                      other, or side by side for free viewing: cross-eyed
                      or parallel; F3 cycles
  -h, --help          show this text
  -V, --version       show the version and the licence

Keys: 1-6 turn about the planes XW YW ZW XY XZ YZ, A S D F G H the other way;
7 8 9 0 - = turn about the planes of the scene's own axes, J K L ; ' [ the
other way; P perspective, B binocular, O axes, Z zoom, U unzoom, R reset,
M movie, Q quit; C the slice, , and . its hyperplane down and up in w, V the
rest of the object under it; W depth by w (as --depth). Other keys do nothing;
keys typed during the movie wait, up to 15, and act after it. In the window and
the terminal Backspace undoes the last key and Esc stops the movie, back to the
picture before M: both run the keys again without pacing.
Pointer: a drag up and down turns about XW (1 A), across about YW (2 S); with
Shift or the right button about XZ (5 G) and YZ (6 H). The wheel zooms.
)";
  // The long name, the short one and an abbreviation must behave alike. Help that was asked for is
  // a success: it goes to standard output and leaves standard error empty.
  for (const char* option : {"--help", "-h", "--he"}) {
    const ProcessRun help = RunVeltor({option});
    EXPECT_EQ(help.exitStatus, 0) << option;
    EXPECT_EQ(help.out, kHelp) << option;
    EXPECT_EQ(help.err, "") << option;
  }
  // As GNU programs show it: the name and version, then the copyright of the LICENSE file and
  // the licence.
  const std::string license = ReadWholeFile(VELTOR_SOURCE_DIR "/LICENSE");
  const std::string holders = "2026 The VELTOR developers";
  ASSERT_NE(license.find("\nCopyright (c) " + holders + "\n"), std::string::npos) << license;
  for (const char* option : {"--version", "-V", "--vers"}) {
    const ProcessRun version = RunVeltor({option});
    EXPECT_EQ(version.exitStatus, 0) << option;
    EXPECT_EQ(version.out, std::string("veltor 1.0.0\n") + "Copyright (C) " + holders + "\n" +
                               "License MIT: <https://opensource.org/licenses/MIT>\n"
                               "This is free software: you are free to change and redistribute "
                               "it.\n"
                               "There is NO WARRANTY, to the extent permitted by law.\n")
        << option;
    EXPECT_EQ(version.err, "") << option;
  }
}

TEST(EndToEnd, OptionsTakeTheirValuesAfterAnEqualsSignOrAsTheNextWordAndMayBeAbbreviated) {
  ScratchFolder folder;
  // The reference picture comes from full option names with equals signs; the other spellings have
  // to reproduce it. The turn and the adapter are both set, so that the script and the value of
  // --adapter must arrive.
  ASSERT_EQ(RunVeltor({"--keys={Enter}1", "--adapter=ega", "--png=" + folder.Path("expected.png")})
                .exitStatus,
            0);
  const std::optional<RgbPicture> expected = ReadPng(folder.Path("expected.png"));
  ASSERT_TRUE(expected);
  // Values as separate words, then shortened names with both ways of giving a value, then a
  // shortened --display given outright beside the script.
  const std::vector<std::vector<std::string>> commandLines = {
      {"--keys", "{Enter}1", "--adapter", "ega", "--png", folder.Path("a.png")},
      {"--k={Enter}1", "--ad", "ega", "--pn=" + folder.Path("a.png")},
      {"--dis", "headless", "--keys", "{Enter}1", "--adapter=ega", "--png", folder.Path("a.png")},
  };
  for (const auto& arguments : commandLines) {
    // The command lines write to the same file. Without the removal, a run that wrote nothing
    // would be judged by the picture of the run before. In the first pass there is no file yet,
    // and the failed removal is ignored.
    std::remove(folder.Path("a.png").c_str());
    const ProcessRun run = RunVeltor(arguments);
    EXPECT_EQ(run.exitStatus, 0) << arguments[0] << ": " << run.err;
    const std::optional<RgbPicture> a = ReadPng(folder.Path("a.png"));
    ASSERT_TRUE(a) << arguments[0];
    EXPECT_EQ(a->pixels, expected->pixels) << arguments[0];
  }
}

TEST(EndToEnd, AltAndCtrlWithAKeyActOnNothing) {
  ScratchFolder folder;
  ASSERT_EQ(RunVeltor({"--keys={Enter}", "--png=" + folder.Path("enter.png")}).exitStatus, 0);
  // Taken as plain keys, 1 would turn the scene and M would play the movie, and the last picture
  // would differ from that of Enter alone.
  ASSERT_EQ(
      RunVeltor({"--keys={Enter}{Alt+O}{Alt+1}{Alt+M}{Ctrl+O}", "--png=" + folder.Path("alt.png")})
          .exitStatus,
      0);
  const std::optional<RgbPicture> enter = ReadPng(folder.Path("enter.png"));
  const std::optional<RgbPicture> alt = ReadPng(folder.Path("alt.png"));
  ASSERT_TRUE(enter && alt);
  EXPECT_EQ(alt->pixels, enter->pixels);
}

TEST(EndToEnd, AKeyScriptsEscAndBackspaceAreThePcsKeysThatActOnNothing) {
  // In the window and the terminal they go back; in a key script they are typed to the PC, as
  // the page's links are: each draws its picture again, the movie included.
  ScratchFolder folder;
  ASSERT_EQ(RunVeltor({"--keys={Enter}1", "--png=" + folder.Path("one.png")}).exitStatus, 0);
  // Recording each picture as its own frame makes the GIF's frame count a count of pictures; by
  // default those close together in time are merged.
  ASSERT_EQ(
      RunVeltor({"--keys={Enter}1{Backspace}M{Esc}{Backspace}", "--png=" + folder.Path("keys.png"),
                 "--gif=" + folder.Path("keys.gif"), "--gif-every-picture"})
          .exitStatus,
      0);
  ASSERT_EQ(RunVeltor({"--keys={Enter}1M", "--png=" + folder.Path("movie.png")}).exitStatus, 0);
  const std::optional<RgbPicture> one = ReadPng(folder.Path("one.png"));
  const std::optional<RgbPicture> keys = ReadPng(folder.Path("keys.png"));
  const std::optional<RgbPicture> movie = ReadPng(folder.Path("movie.png"));
  ASSERT_TRUE(one && keys && movie);
  // The movie must end on another picture than the one before it. Otherwise the next check could
  // not tell keys that do nothing from keys that go back.
  EXPECT_NE(movie->pixels, one->pixels);
  EXPECT_EQ(keys->pixels, movie->pixels);
  // A picture for each of the six keys, and the whole movie's.
  const GifMovie gif = ReadGif(folder.Path("keys.gif"));
  ASSERT_TRUE(gif.ok) << gif.error;
  // The six keys are Enter, 1, Backspace, M, Esc and Backspace, where M counts for the frame after
  // its movie. With eleven runs of 179 steps the total is 6 + 1969 = 1975.
  EXPECT_EQ(gif.frameCount, 6 + static_cast<int>(MovieRuns.size()) * kMovieStepsPerRun);
}

TEST(EndToEnd, TheMoviesLastPictureIsTheSceneAfterIt) {
  ScratchFolder folder;
  ASSERT_EQ(RunVeltor({"--keys=M", "--png=" + folder.Path("m.png")}).exitStatus, 0);
  // Left is no command, so it just draws the scene once more. If the movie's last picture lagged a
  // step behind the scene, this extra frame would show the difference.
  ASSERT_EQ(RunVeltor({"--keys=M{Left}", "--png=" + folder.Path("n.png")}).exitStatus, 0);
  const std::optional<RgbPicture> m = ReadPng(folder.Path("m.png"));
  const std::optional<RgbPicture> n = ReadPng(folder.Path("n.png"));
  ASSERT_TRUE(m && n);
  EXPECT_EQ(m->pixels, n->pixels);
  ASSERT_EQ(RunVeltor({"--keys={Enter}", "--png=" + folder.Path("r.png")}).exitStatus, 0);
  const std::optional<RgbPicture> r = ReadPng(folder.Path("r.png"));
  ASSERT_TRUE(r);
  // The scene after the movie is not the reset one, so the equality above does not come from a
  // movie that turned nothing.
  EXPECT_NE(r->pixels, m->pixels);
}
