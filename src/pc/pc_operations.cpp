// The PC's operations, carried out on the installed emulated PC.
#include "pc/pc_operations.h"

#include "pc/machine.h"

namespace {

// Forwards the PC's operations to one installed adapter, keyboard and host, held for the whole
// program as pointers that own nothing. They start null and are used unchecked, so InstallMachine
// has to run before any other function here. Where the host is told of a change, the adapter is
// changed first, so that the host finds the new state.
struct Machine {
  Adapter* adapter = nullptr;
  Keyboard* keyboard = nullptr;
  Host* host = nullptr;
};

Machine installed;

}  // namespace

void InstallMachine(Adapter& adapter, Keyboard& keyboard, Host& host) {
  installed = Machine{&adapter, &keyboard, &host};
}

std::int16_t SetVideoMode(std::int16_t mode) {
  // A refused mode returns 0 here, and the host hears nothing of it.
  if (!installed.adapter->SetMode(mode)) return 0;
  installed.host->ModeChanged(*installed.adapter);
  return 1;
}

void GetVideoConfig(VideoConfig& config) { config = installed.adapter->Config(); }

std::int32_t SetBackgroundColour(std::int32_t colour) {
  // Read before the call below replaces it; the other setters that return a former value keep the
  // same order.
  const std::int32_t former = installed.adapter->Background();
  installed.adapter->SetBackground(colour);
  return former;
}

std::int16_t SelectPalette(std::int16_t palette) {
  const auto former = static_cast<std::int16_t>(installed.adapter->PaletteNumber());
  installed.adapter->SelectPalette(palette);
  return former;
}

std::int16_t SetActivePage(std::int16_t page) {
  const auto former = static_cast<std::int16_t>(installed.adapter->ActivePage());
  installed.adapter->SetActivePage(page);
  return former;
}

std::int16_t SetVisualPage(std::int16_t page) {
  const auto former = static_cast<std::int16_t>(installed.adapter->VisualPage());
  installed.adapter->SetVisualPage(page);
  // Told on every call, even when the page was already on view.
  installed.host->PageShown(*installed.adapter, *installed.keyboard);
  return former;
}

std::int16_t SetColour(std::int16_t colour) {
  const auto former = static_cast<std::int16_t>(installed.adapter->Colour());
  installed.adapter->SetColour(colour);
  return former;
}

void MoveTo(std::int16_t x, std::int16_t y, const ExactPoint& exact) {
  installed.adapter->MoveTo(x, y, exact);
}

void LineTo(std::int16_t x, std::int16_t y, const ExactPoint& exact, LineImage image) {
  installed.adapter->LineTo(x, y, exact, image);
}

void SetLineDepth(const LineDepth& depth) { installed.adapter->SetLineDepth(depth); }

// No viewport or window is ever set, so every area is the whole page.
void ClearScreen(std::int16_t /*area*/) { installed.adapter->ClearActivePage(); }

void ClearTextScreen() {
  installed.adapter->Text().Clear();
  installed.host->TextCleared(*installed.adapter);
}

void WriteLine(std::string_view text) {
  installed.adapter->Text().WriteLine(text);
  installed.host->TextLineWritten(*installed.adapter, text);
}

std::uint8_t ReadKey() {
  Keyboard& keyboard = *installed.keyboard;
  // The second half of a key without a character comes before anything queued and without waiting.
  // The flag is cleared first, so it is returned once.
  if (keyboard.hasPendingScan) {
    keyboard.hasPendingScan = false;
    return keyboard.pendingScan;
  }
  while (keyboard.Empty()) installed.host->WaitForKey(*installed.adapter, keyboard);
  Key key{};
  keyboard.Pop(key);
  // A key of code 0 and scan 72 takes two calls: this one returns 0, the next 72.
  if (key.code == 0) {
    keyboard.hasPendingScan = true;
    keyboard.pendingScan = key.scan;
  }
  return key.code;
}
