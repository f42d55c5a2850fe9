// Golden pictures: what the screen shows after a few key scripts, on several cards, pixel for
// pixel against PNG files in tests/golden/ that a person has looked at. A picture that differs
// is written beside the build for a person to open, and the failure says where it differs.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/picture_difference.h"
#include "support/png_file.h"
#include "support/program_harness.h"
#include "support/test_files.h"

namespace {

const std::string kGoldenFolder = std::string(VELTOR_SOURCE_DIR) + "/tests/golden";

// Compares the picture made with tests/golden/NAME; when they differ, or there is no golden
// picture yet, keeps the picture made under the build's pictures-made folder.
void ExpectGolden(const std::string& name, const RgbPicture& made) {
  const std::string golden = kGoldenFolder + "/" + name;
  const std::optional<RgbPicture> expected = ReadPng(golden);
  const std::string difference =
      expected ? PictureDifference(*expected, made) : "there is no such picture";
  if (difference.empty()) return;
  std::filesystem::create_directories(VELTOR_PICTURES_MADE_DIR);
  const std::string kept = std::string(VELTOR_PICTURES_MADE_DIR) + "/" + name;
  const bool written = WritePng(kept, made);
  ADD_FAILURE() << "tests/golden/" << name << ": " << difference << "; the picture made is "
                << (written ? kept : "lost: it cannot be written to " + kept)
                << " (look at it, and copy it over the golden picture if it is right)";
}

RgbPicture Colours(const IndexedPicture& picture) {
  RgbPicture colours{picture.width, picture.height, {}};
  for (int i = 0; i < picture.width * picture.height; ++i) {
    colours.pixels.push_back(picture.palette[picture.pixels[i]]);
  }
  return colours;
}

}  // namespace

// The built binary's --png after key scripts: the intro's text screen in the 8x16 (VGA), 8x14
// (EGA) and 8x8 (CGA) character cells, the tall VGA mode, zoom, the half-turned picture past
// the sixth zoom, the two-colour screen and the end of the whole movie.
TEST(GoldenPictures, TheBinarysPictures) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"intro-vga.png", {"--keys="}},
      {"intro-ega.png", {"--adapter=ega", "--keys="}},
      {"intro-cga.png", {"--adapter=cga", "--keys="}},
      {"vga-640x480-perspective-binocular.png", {"--video-memory=512", "--keys=PB111222"}},
      {"ega-zoomed-without-axes.png", {"--adapter=ega", "--keys=ZZZO1234"}},
      {"vga-seven-zooms-half-turned.png", {"--keys=ZZZZZZZ12"}},
      {"hercules-binocular.png", {"--adapter=hercules", "--keys=B12345"}},
      {"movie-end.png", {"--keys=M"}},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--png=" + folder.Path("made.png"));
    const ProcessRun run = RunVeltor(arguments);
    ASSERT_EQ(run.exitStatus, 0) << c.name << ": " << run.err;
    const std::optional<RgbPicture> made = ReadPng(folder.Path("made.png"));
    ASSERT_TRUE(made) << c.name;
    ExpectGolden(c.name, *made);
  }
}

// The monitor after Q: the text screen with the farewell under the intro, in the monochrome
// cards' 9x14 cells (a file keeps the last graphics picture instead, so this one is taken from
// the adapter).
TEST(GoldenPictures, TheScreenAfterQuit) {
  const ProgramRun run = RunScript("{Enter}q", AdapterKind::Hercules);
  ASSERT_FALSE(run.adapter->InGraphicsMode());
  ExpectGolden("farewell-hercules.png", Colours(run.adapter->ScreenPicture()));
}
