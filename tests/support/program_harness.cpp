// The in-process program runner.
#include "support/program_harness.h"

#include <gtest/gtest.h>

#include "cli/key_script.h"
#include "control/driver.h"
#include "pc/machine.h"

void ScriptFrontEnd::ModeChanged(const Adapter& adapter) {
  modes.push_back(adapter.InGraphicsMode() ? adapter.Mode()->number : -1);
}

void ScriptFrontEnd::PageShown(const Adapter& adapter, Keyboard&) {
  ++framesShown;
  shownPages.push_back(adapter.VisualPage());
  if (keepPictures) {
    const auto* mode = adapter.Mode();
    const auto* pixels = adapter.PagePixels(adapter.VisualPage());
    pictures.emplace_back(pixels, pixels + mode->width * mode->height);
  }
  if (eachPage) eachPage(adapter);
}

void ScriptFrontEnd::WaitForKey(const Adapter&, Keyboard& keyboard) {
  if (next_ == script_.size()) throw RunEnded{};
  while (next_ < script_.size() && keyboard.Push(script_[next_])) ++next_;
}

ProgramRun RunScript(const std::string& script, AdapterKind kind, int videoMemoryKB,
                     bool keepPictures, std::function<void(const Adapter&)> eachPage) {
  KeyScriptResult keys = ParseKeyScript(script);
  EXPECT_EQ(keys.error, "") << script;
  ProgramRun run;
  run.adapter = std::make_unique<Adapter>(
      kind, videoMemoryKB > 0 ? videoMemoryKB : StandardVideoMemoryKB(kind));
  run.keyboard = std::make_unique<Keyboard>();
  run.frontEnd = std::make_unique<ScriptFrontEnd>(std::move(keys.keys));
  run.frontEnd->keepPictures = keepPictures;
  run.frontEnd->eachPage = std::move(eachPage);
  InstallMachine(*run.adapter, *run.keyboard, *run.frontEnd);
  try {
    RunProgram();
    run.quit = true;
  } catch (const RunEnded&) {
  }
  return run;
}

int ShownPixel(const Adapter& adapter, int x, int y) {
  return adapter.ShownPixels()[y * adapter.ShownMode()->width + x];
}
