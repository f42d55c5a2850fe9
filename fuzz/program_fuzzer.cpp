// Fuzzes the whole program: the first byte picks the adapter, the next two its video memory, and
// every further byte is a key (0 and the byte after it: a key without a character code). Every
// rule of the checked run is checked after every key.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/checked_run.h"

namespace {

// The bounds keep each input quick: a few hundred keys; the movie at most once, and only its
// first frames (the soak test plays it whole, 1969 frames that take the time of thousands of
// keys); video memory up to 320 KB, two pages of the 640x480 mode and more of every other
// (larger cards only add more of the same pages to clear).
constexpr std::size_t kMaxKeys = 256;
constexpr long long kMovieFrames = 64;
constexpr int kMaxVideoMemoryKB = 320;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  constexpr AdapterKind kKinds[] = {AdapterKind::Vga, AdapterKind::Ega,      AdapterKind::Mcga,
                                    AdapterKind::Cga, AdapterKind::Olivetti, AdapterKind::Hercules,
                                    AdapterKind::Mono};
  const AdapterKind kind = kKinds[data[0] % 7];
  const int chosen = (data[1] << 8 | data[2]) % (kMaxVideoMemoryKB + 1);
  Adapter adapter(kind, chosen == 0 ? StandardVideoMemoryKB(kind) : chosen);

  std::vector<Key> keys;
  keys.reserve(kMaxKeys);
  bool moviePlayed = false;
  for (std::size_t i = 3; i < size && keys.size() < kMaxKeys; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      keys.push_back(ExtendedKey(data[++i]));
      continue;
    }
    // One movie at most, and only where the first byte's top bit allows it.
    if (data[i] == 'M' || data[i] == 'm') {
      if ((data[0] & 0x80) == 0 || moviePlayed) continue;
      moviePlayed = true;
    }
    keys.push_back(CharacterKey(data[i]));
  }
  // Without the movie a key draws one frame at most, so the limit only cuts the movie short.
  const long long frameLimit = static_cast<long long>(keys.size()) + kMovieFrames;
  const CheckedRunResult result = RunChecked(adapter, keys.data(), keys.size(), frameLimit);
  if (!result.failure.empty()) {
    std::fprintf(stderr, "rule broken: %s\n", result.failure.c_str());
    std::abort();
  }
  return 0;
}
