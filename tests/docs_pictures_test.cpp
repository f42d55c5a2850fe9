// The README's pictures in docs/, made by scripts/make_pictures.sh, against what the script makes
// with the program now: the PNGs pixel for pixel, the GIF byte for byte (its encoder is the
// program's own), so that they never go stale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/gif_file.h"
#include "support/picture_difference.h"
#include "support/png_file.h"
#include "support/test_files.h"

namespace {

const std::string kSource = VELTOR_SOURCE_DIR;

bool EndsWith(const std::string& text, const std::string& end) {
  // The length is compared first because the unsigned subtraction would wrap for a text shorter
  // than the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// How a recording made differs from the one in docs/, beyond its bytes: its frames as shown.
std::string GifDifference(const std::string& docs, const std::string& made) {
  const GifMovie old = ReadGif(docs, true);
  const GifMovie now = ReadGif(made, true);
  // The checks go from coarse to fine, and the first that fails gives the reason.
  if (!old.ok) return "it cannot be read: " + old.error;
  if (!now.ok) return "the recording made cannot be read: " + now.error;
  if (old.frameCount != now.frameCount) {
    return std::to_string(old.frameCount) + " frames where the program now records " +
           std::to_string(now.frameCount);
  }
  if (old.delays != now.delays) return "its frame delays differ";
  // Only the end of the first list is passed, so the walk through the second relies on the equal
  // frame counts established above.
  const auto [a, b] = std::mismatch(old.digests.begin(), old.digests.end(), now.digests.begin());
  if (a != old.digests.end()) {
    // Frames are numbered from 0 here.
    return "frame " + std::to_string(a - old.digests.begin()) + " shows another picture";
  }
  return "the same frames, encoded otherwise";
}

}  // namespace

TEST(DocsPictures, AreWhatTheProgramMakesNow) {
  ScratchFolder folder;
  const ProcessRun run =
      RunProcess({"bash", kSource + "/scripts/make_pictures.sh", VELTOR_BINARY, folder.Path()});
  // After a failed script the folder may hold only some of the pictures, so nothing is compared.
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  std::vector<std::string> made = folder.Files();
  // Sorting makes the reports come in the same order on each run.
  std::sort(made.begin(), made.end());
  // With no files the loop below would pass without comparing anything.
  ASSERT_FALSE(made.empty());
  const std::string keep = std::string(VELTOR_PICTURES_MADE_DIR) + "/docs";
  for (const std::string& name : made) {
    SCOPED_TRACE(name);
    const std::string docs = kSource + "/docs/" + name;
    std::string difference;
    if (!std::filesystem::exists(docs)) {
      difference = "there is no such picture";
    } else if (EndsWith(name, ".png")) {
      const std::optional<RgbPicture> old = ReadPng(docs);
      const std::optional<RgbPicture> now = ReadPng(folder.Path(name));
      // A new picture that cannot be read ends the test, while an unreadable one in docs/ merely
      // counts as stale.
      ASSERT_TRUE(now);
      difference = old ? PictureDifference(*old, *now) : "it cannot be read";
    } else {
      const std::string old = ReadWholeFile(docs);
      const std::string now = ReadWholeFile(folder.Path(name));
      // The frames are decoded only when the bytes differ, to say in what way.
      if (old != now) {
        difference = std::to_string(old.size()) + " bytes where the program now makes " +
                     std::to_string(now.size()) + "; " + GifDifference(docs, folder.Path(name));
      }
    }
    // An empty text stands for a match.
    if (difference.empty()) continue;
    std::filesystem::create_directories(keep);
    std::filesystem::copy_file(folder.Path(name), keep + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
    // This failure does not end the test, so one run reports every stale picture and keeps a copy
    // of each new one.
    ADD_FAILURE() << "docs/" << name << " is stale: " << difference << "; the picture made is "
                  << keep << "/" << name << " (./build.sh pictures remakes docs/)";
  }
}
