// Fuzzes the key-script parser: any text either parses into keys or gets one line that names the
// fault, and a parsed script has a key for every plain character.
#include <cstdlib>
#include <string_view>

#include "cli/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const KeyScriptResult result = ParseKeyScript(script);
  if (!result.error.empty()) {
    if (result.error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  if (result.keys.size() > script.size()) std::abort();
  if (script.find('{') == std::string_view::npos && result.keys.size() != script.size()) {
    std::abort();
  }
  return 0;
}
