// A long run of random keys, the movie among them, with every rule checked after every key and
// the process's memory the same at the end as near the start.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "support/checked_run.h"

namespace {

// Resident memory in kilobytes.
long ResidentKB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

std::vector<Key> RandomKeys(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<Key> keys;
  keys.reserve(count);
  keys.push_back(CharacterKey(13));
  while (keys.size() < count) {
    const auto code = static_cast<std::uint8_t>(byte(random));
    // The movie and quit are placed by hand below.
    if (code == 'M' || code == 'm' || code == 'Q' || code == 'q') continue;
    keys.push_back(code == 0 ? ExtendedKey(static_cast<std::uint8_t>(byte(random)))
                             : CharacterKey(code));
  }
  for (std::size_t at : {count / 4, count / 2, 3 * count / 4}) keys[at] = CharacterKey('M');
  return keys;
}

}  // namespace

TEST(Soak, AMillionRandomKeysKeepEveryRuleAndTheMemoryFlat) {
  struct Case {
    AdapterKind kind;
    std::size_t keys;
  };
  for (const Case& c : {Case{AdapterKind::Vga, 1'000'000}, Case{AdapterKind::Cga, 200'000}}) {
    const std::vector<Key> keys = RandomKeys(c.keys, 7);
    Adapter adapter(c.kind, StandardVideoMemoryKB(c.kind));
    // A short run first, so that everything the process keeps is in place before measuring.
    ASSERT_EQ(RunChecked(adapter, keys.data(), 20'000).failure, "");
    const long before = ResidentKB();
    const CheckedRunResult result = RunChecked(adapter, keys.data(), keys.size());
    const long after = ResidentKB();
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.keysTyped, static_cast<long long>(c.keys));
    EXPECT_GE(result.framesShown, static_cast<long long>(c.keys + 3 * 1969));
    EXPECT_LE(after - before, 256)
        << "resident memory grew from " << before << " KB to " << after << " KB";
  }
}
