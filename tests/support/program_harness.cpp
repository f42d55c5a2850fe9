// The in-process program runner and the script front end.
#include "support/program_harness.h"

#include <stdexcept>

#include "cli/key_script.h"

// RunScript builds a fresh adapter, keyboard and front end, runs the program on them to its end
// and hands all three back for the test to inspect. While the program runs, the overrides here
// append modes and pages to the front end's public fields. The picture and page options must
// therefore be set before RunOnMachine starts.
void ScriptFrontEnd::ModeChanged(const Adapter& adapter) {
  // Mode() is read only in graphics mode; a switch to text is kept as -1.
  modes.push_back(adapter.InGraphicsMode() ? adapter.Mode()->number : -1);
}

void ScriptFrontEnd::PageShown(const Adapter& adapter, Keyboard& keyboard) {
  HeadlessFrontEnd::PageShown(adapter, keyboard);
  ++framesShown;
  if (keepPictures) {
    const auto* mode = adapter.Mode();
    const auto* pixels = adapter.PagePixels(adapter.VisualPage());
    // Copies one byte per pixel, so later drawing cannot alter it.
    pictures.emplace_back(pixels, pixels + mode->width * mode->height);
  }
  if (eachPage) eachPage(adapter);
}

std::vector<Key> ScriptKeys(const std::string& script) {
  KeyScriptResult keys = ParseKeyScript(script);
  if (!keys.error.empty()) throw std::invalid_argument(script + ": " + keys.error);
  return std::move(keys.keys);
}

ProgramRun RunScript(const std::string& script, AdapterKind kind, int videoMemoryKB,
                     bool keepPictures, std::function<void(const Adapter&)> eachPage) {
  ProgramRun run;
  run.adapter = std::make_unique<Adapter>(
      kind, videoMemoryKB > 0 ? videoMemoryKB : StandardVideoMemoryKB(kind));
  run.keyboard = std::make_unique<Keyboard>();
  run.frontEnd = std::make_unique<ScriptFrontEnd>(ScriptKeys(script));
  run.frontEnd->keepPictures = keepPictures;
  run.frontEnd->eachPage = std::move(eachPage);
  run.quit = RunOnMachine(*run.adapter, *run.keyboard, *run.frontEnd, ScreenAfterRun::AsLeft).quit;
  return run;
}

int ShownPixel(const Adapter& adapter, int x, int y) {
  return adapter.ShownPixels()[y * adapter.ShownMode()->width + x];
}
