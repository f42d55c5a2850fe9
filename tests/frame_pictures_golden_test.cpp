// Every picture of long key scripts, on every kind of adapter, against digests recorded from the
// plain drawing code (each page cleared whole, each line pixel tested against the page): the fast
// clearing and line drawing must leave every shown picture bit for bit as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frontends/headless_front_end.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"
#include "support/program_harness.h"

namespace {

// A 64-bit digest of bytes, eight at a time in four lanes.
class Digest {
 public:
  void Add(const std::uint8_t* bytes, std::size_t size) {
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
      for (int lane = 0; lane < 4; ++lane) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i + 8 * lane, 8);
        lanes_[lane] = (lanes_[lane] ^ word) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
      }
    }
    for (; i < size; ++i) lanes_[0] = (lanes_[0] ^ bytes[i]) * 0x100000001B3ull;
  }
  void Add(std::uint64_t value) { lanes_[1] = (lanes_[1] ^ value) * 0xFF51AFD7ED558CCDull; }
  std::uint64_t Value() const {
    std::uint64_t h = 0;
    for (std::uint64_t lane : lanes_) h = (h ^ lane) * 0xC4CEB9FE1A85EC53ull ^ (h >> 29);
    return h;
  }

 private:
  std::uint64_t lanes_[4] = {1, 2, 3, 4};
};

// Types the script and digests the picture on view at every frame, with the page it is on.
class DigestingFrontEnd : public HeadlessFrontEnd {
 public:
  explicit DigestingFrontEnd(std::vector<Key> script)
      : HeadlessFrontEnd(std::move(script), nullptr) {}

  void PageShown(const Adapter& adapter, Keyboard& keyboard) override {
    HeadlessFrontEnd::PageShown(adapter, keyboard);
    const GraphicsMode* mode = adapter.ShownMode();
    digest.Add(static_cast<std::uint64_t>(adapter.VisualPage()));
    digest.Add(adapter.ShownPixels(), static_cast<std::size_t>(mode->width * mode->height));
    ++frames;
  }

  Digest digest;
  int frames = 0;
};

struct Case {
  AdapterKind kind;
  int videoMemoryKB;
  const char* script;
  int frames;
  std::uint64_t digest;
};

// Every rotation both ways, the movie flat, then in perspective with the binocular pair, then
// flat with the pair and no axes, zoomed in until most lines leave the page far behind, and
// zoomed out again.
constexpr const char* kEveryCommand =
    "{Enter}1234567890-=ASDFGHJKL;'[M"
    "PBMO"
    "PZZZ123ZZ456M"
    "UUUUUUUUUU789RqQ";

// Rotations without the movie, for the smaller adapters, and far zoom in both directions.
constexpr const char* kRotationsAndZoom =
    "{Enter}1234567890-=ASDFGHJKL;'[BP"
    "ZZZZZ13579ZZZZZZZ2468UUUUUUUUUUUUUUUUUUUUU0-=RPO1q";

}  // namespace

TEST(FramePictures, EveryPictureOfLongScriptsIsUnchanged) {
  const Case cases[] = {
      {AdapterKind::Vga, 256, kEveryCommand, 5964, 0xa43fd63836838a30},
      {AdapterKind::Vga, 512, kEveryCommand, 5964, 0x977f593bcddc6864},
      {AdapterKind::Vga, 1024, kRotationsAndZoom, 76, 0x1e88dd45f22e6dd0},
      {AdapterKind::Ega, 256, kRotationsAndZoom, 76, 0xb42abab19a3f196d},
      {AdapterKind::Cga, 16, kEveryCommand, 5964, 0xb7acfd4fc866f626},
      {AdapterKind::Mcga, 64, kRotationsAndZoom, 76, 0xb9b3b988d051248},
      {AdapterKind::Hercules, 64, kEveryCommand, 5964, 0x81af669c47ec656b},
  };
  for (const Case& c : cases) {
    Adapter adapter(c.kind, c.videoMemoryKB);
    Keyboard keyboard;
    DigestingFrontEnd frontEnd(ScriptKeys(c.script));
    RunOnMachine(adapter, keyboard, frontEnd, ScreenAfterRun::AsLeft);
    // The pages not on view at the end must hold what was drawn on them too.
    for (int page = 0; page < adapter.PageCountOf(*adapter.ShownMode()); ++page) {
      frontEnd.digest.Add(
          adapter.PagePixels(page),
          static_cast<std::size_t>(adapter.ShownMode()->width * adapter.ShownMode()->height));
    }
    EXPECT_EQ(frontEnd.frames, c.frames) << AdapterCodeOf(c.kind) << " " << c.videoMemoryKB;
    EXPECT_EQ(frontEnd.digest.Value(), c.digest)
        << std::hex << "0x" << frontEnd.digest.Value() << std::dec << " for adapter "
        << AdapterCodeOf(c.kind) << " with " << c.videoMemoryKB << " KB";
  }
}
