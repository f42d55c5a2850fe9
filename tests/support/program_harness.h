// Runs the program in-process on an emulated PC, the way main() does (RunOnMachine), the screen
// left as the run left it. Tests then look at the program's state, at what their front end saw
// and at the adapter's pages.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/headless_front_end.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"
#include "run/run_on_machine.h"

// The headless front end typing a key script, keeping what the tests want to see: every line of
// text, every mode, the count of frames, and a copy of each page as it was shown (when asked to).
class ScriptFrontEnd : public HeadlessFrontEnd {
 public:
  explicit ScriptFrontEnd(std::vector<Key> script) : HeadlessFrontEnd(std::move(script), nullptr) {}

  void ModeChanged(const Adapter& adapter) override;
  void TextCleared(const Adapter&) override { ++textClears; }
  void TextLineWritten(const Adapter&, std::string_view line) override { lines.emplace_back(line); }
  void PageShown(const Adapter& adapter, Keyboard& keyboard) override;

  std::vector<std::string> lines;
  std::vector<int> modes;  // every mode switched to
  int textClears = 0;
  int framesShown = 0;
  bool keepPictures = false;
  std::vector<std::vector<std::uint8_t>> pictures;  // with keepPictures
  std::function<void(const Adapter&)> eachPage;     // called on every shown page, when set
};

// The keys of a well-formed key script; throws std::invalid_argument naming the fault otherwise.
std::vector<Key> ScriptKeys(const std::string& script);

struct ProgramRun {
  std::unique_ptr<Adapter> adapter;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<ScriptFrontEnd> frontEnd;
  bool quit = false;  // the program ended by its quit key, not by the end of the script
};

// Runs the program with the script until it quits or waits for a key the script does not have.
ProgramRun RunScript(const std::string& script, AdapterKind kind = AdapterKind::Vga,
                     int videoMemoryKB = 0, bool keepPictures = false,
                     std::function<void(const Adapter&)> eachPage = {});

// Colour number of pixel (x, y) of the picture on view.
int ShownPixel(const Adapter& adapter, int x, int y);
