// Runs the program in-process on an emulated PC with a key script, the way main() does, so tests
// can look at the program's state and the adapter's pages afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontends/front_end.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"

// A headless front end that also keeps what the tests want to see: every line of text, and a
// copy of each page as it was shown (when asked to).
class ScriptFrontEnd : public FrontEnd {
 public:
  explicit ScriptFrontEnd(std::vector<Key> script) : script_(std::move(script)) {}

  void ModeChanged(const Adapter& adapter) override;
  void TextCleared(const Adapter&) override { ++textClears; }
  void TextLineWritten(const Adapter&, std::string_view line) override { lines.emplace_back(line); }
  void PageShown(const Adapter& adapter, Keyboard&) override;
  void WaitForKey(const Adapter& adapter, Keyboard& keyboard) override;

  std::vector<std::string> lines;
  std::vector<int> modes;       // every mode switched to
  std::vector<int> shownPages;  // the visual page of every frame
  int textClears = 0;
  int framesShown = 0;
  bool keepPictures = false;
  std::vector<std::vector<std::uint8_t>> pictures;  // with keepPictures
  std::function<void(const Adapter&)> eachPage;     // called on every shown page, when set

 private:
  std::vector<Key> script_;
  std::size_t next_ = 0;
};

struct ProgramRun {
  std::unique_ptr<Adapter> adapter;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<ScriptFrontEnd> frontEnd;
  bool quit = false;  // the program ended by its quit key, not by the end of the script
};

// Parses the script (it must be well formed) and runs the program until it quits or waits for a
// key the script does not have.
ProgramRun RunScript(const std::string& script, AdapterKind kind = AdapterKind::Vga,
                     int videoMemoryKB = 0, bool keepPictures = false,
                     std::function<void(const Adapter&)> eachPage = {});

// Colour number of pixel (x, y) of the picture on view.
int ShownPixel(const Adapter& adapter, int x, int y);
