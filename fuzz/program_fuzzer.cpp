// Fuzzes the whole program: the first byte picks the adapter, the next two its video memory, and
// every further byte is a key (0 and the byte after it: a key without a character code). Every
// rule of the checked run is checked after every key.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/checked_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  constexpr AdapterKind kKinds[] = {AdapterKind::Vga, AdapterKind::Ega,      AdapterKind::Mcga,
                                    AdapterKind::Cga, AdapterKind::Olivetti, AdapterKind::Hercules,
                                    AdapterKind::Mono};
  const AdapterKind kind = kKinds[data[0] % 7];
  const int chosen = (data[1] << 8 | data[2]) % (Adapter::kMaxVideoMemoryKB + 1);
  Adapter adapter(kind, chosen == 0 ? StandardVideoMemoryKB(kind) : chosen);

  std::vector<Key> keys;
  int movies = 0;
  for (std::size_t i = 3; i < size && keys.size() < 128; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      keys.push_back(ExtendedKey(data[++i]));
      continue;
    }
    // One movie at most, and only where the first byte's top bit allows it: a movie takes the
    // time of thousands of keys, and most inputs should stay quick.
    if ((data[i] == 'M' || data[i] == 'm') && ((data[0] & 0x80) == 0 || ++movies > 1)) continue;
    keys.push_back(CharacterKey(data[i]));
  }
  const CheckedRunResult result = RunChecked(adapter, keys.data(), keys.size());
  if (!result.failure.empty()) {
    std::fprintf(stderr, "rule broken: %s\n", result.failure.c_str());
    std::abort();
  }
  return 0;
}
