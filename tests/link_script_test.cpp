// The keys typed on the page written back as a key script: the script reads back as the same
// keys, so that a link types what was typed.
#include "frontends/web/link_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/key_script.h"

namespace {

TEST(LinkScriptTest, EveryKeyWithANameOrACharacterReadsBackAsItself) {
  std::vector<Key> keys;
  for (int code = 1; code < 256; ++code)
    keys.push_back(CharacterKey(static_cast<std::uint8_t>(code)));
  for (int scanCode = 1; scanCode < 256; ++scanCode) {
    keys.push_back(ExtendedKey(static_cast<std::uint8_t>(scanCode)));
  }
  std::string script;
  std::vector<Key> written;
  for (const Key key : keys) {
    if (AppendToKeyScript(key, script)) written.push_back(key);
  }
  const KeyScriptResult read = ParseKeyScript(script);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.keys, written);
  // Every character code, the 22 cursor and function keys, and Alt with the 26 letters, the ten
  // digits, '-' and '='.
  EXPECT_EQ(written.size(), 255u + 22u + 38u);
}

TEST(LinkScriptTest, KeysAreWrittenAsAPersonWouldWriteThem) {
  const struct {
    Key key;
    const char* text;
  } cases[] = {
      {CharacterKey('1'), "1"},           {CharacterKey(13), "{Enter}"},
      {CharacterKey(27), "{Esc}"},        {CharacterKey('{'), "{{}"},
      {CharacterKey('}'), "}"},           {ExtendedKey(scan::kUp), "{Up}"},
      {ExtendedKey(scan::kF12), "{F12}"}, {ExtendedKey(16), "{Alt+q}"},
      {ExtendedKey(131), "{Alt+=}"},      {CharacterKey(1), "{Ctrl+a}"},
  };
  for (const auto& c : cases) {
    std::string script;
    EXPECT_TRUE(AppendToKeyScript(c.key, script));
    EXPECT_EQ(script, c.text);
  }
  // Ctrl+Up and the like: the syntax has no name for them.
  std::string script = "1";
  EXPECT_FALSE(AppendToKeyScript(ExtendedKey(141), script));
  EXPECT_EQ(script, "1");
}

}  // namespace
