// The page's movie recorder: the link's keys run headless, as `veltor --keys=LINK --gif=FILE`
// runs them, every picture shown recorded by the command line's GIF recorder into memory, whose
// bytes go to the page's worker at the end. The run never waits, so it needs no Asyncify.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/key_script.h"
#include "cli/options.h"
#include "control/driver.h"
#include "frontends/web/movie_recording.h"
#include "pc/adapter.h"
#include "pc/machine.h"

namespace {

std::string linkScript;

EM_JS(void, JsFail, (const char* message), { Module.veltorPage.fail(UTF8ToString(message)); });
EM_JS(void, JsRecorded, (const std::uint8_t* gif, int length),
      { Module.veltorPage.recorded(HEAPU8.slice(gif, gif + length)); });

}  // namespace

// The link's key script, given before main runs: `length` bytes, not text.
extern "C" EMSCRIPTEN_KEEPALIVE char* veltor_script_buffer(int length) {
  linkScript.assign(static_cast<std::size_t>(length), '\0');
  return linkScript.data();
}

int main(int argc, char** argv) {
  const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  const KeyScriptResult script = ParseKeyScript(linkScript);
  if (!parsed.error.empty() || !script.error.empty()) {
    JsFail((parsed.error.empty() ? "the link's keys: " + script.error : parsed.error).c_str());
    return 2;
  }
  const Options& options = parsed.options;
  Adapter adapter(options.adapter,
                  options.videoMemoryKB.value_or(StandardVideoMemoryKB(options.adapter)));
  Keyboard keyboard;
  char* bytes = nullptr;
  std::size_t size = 0;
  std::FILE* gif = open_memstream(&bytes, &size);
  BinocularLayout layout = BinocularLayout::Colours;
  if (options.binocular == BinocularOption::CrossEyed) layout = BinocularLayout::CrossEyed;
  if (options.binocular == BinocularOption::Parallel) layout = BinocularLayout::Parallel;
  MovieRecording recording(script.keys, gif, layout);
  InstallMachine(adapter, keyboard, recording);
  try {
    RunProgram();
  } catch (const RunEnded&) {
    adapter.SetMode(-1);
  }
  recording.Shutdown();
  const bool written = recording.Finish(adapter);
  std::fclose(gif);
  if (written) {
    JsRecorded(reinterpret_cast<const std::uint8_t*>(bytes), static_cast<int>(size));
  } else {
    JsFail("the movie could not be recorded");
  }
  std::free(bytes);
  return written ? 0 : 1;
}
