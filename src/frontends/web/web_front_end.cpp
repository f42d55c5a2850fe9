// The web front end. The page's half lives in page.js: the functions below call into it.
#include "frontends/web/web_front_end.h"

#include <emscripten.h>

#include <string>

#include "frontends/web/link_script.h"
#include "pc/adapter.h"

namespace {

// How long the replay of a link runs before it gives the browser its turn.
constexpr double kReplaySliceMilliseconds = 40;  // under 50, with a page's work to spare

// The page's side, given to the module as `veltorPage`. Key scripts go as bytes: a key is a
// byte of the PC's code page, not UTF-8.
EM_JS(void, JsPaint, (const std::uint8_t* rgba, int width, int height), {
  Module.veltorPage.paint(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, JsText, (const char* text), { Module.veltorPage.text(UTF8ToString(text)); });
EM_JS(void, JsState, (const char* state), { Module.veltorPage.setState(UTF8ToString(state)); });
EM_JS(void, JsTyped, (const char* piece, int length),
      { Module.veltorPage.typed(HEAPU8.slice(piece, piece + length)); });
EM_JS(void, JsReplayProgress, (double done, double total),
      { Module.veltorPage.replayProgress(done, total); });
EM_JS(void, JsReplayEnded, (const char* script, int length),
      { Module.veltorPage.replayEnded(HEAPU8.slice(script, script + length)); });
EM_JS(void, JsMovieStarted, (const char* before, int length),
      { Module.veltorPage.movieStarted(HEAPU8.slice(before, before + length)); });
EM_ASYNC_JS(void, JsWaitForInput, (), { await Module.veltorPage.input(); });
// Whether the picture is to be shown: one whose successor is already due is not.
EM_ASYNC_JS(int, JsWaitForFrame, (double hz),
            { return (await Module.veltorPage.frame(hz)) ? 1 : 0; });
EM_ASYNC_JS(void, JsYield, (), { await Module.veltorPage.yieldToBrowser(); });

}  // namespace

WebFrontEnd::WebFrontEnd(const Adapter& adapter, Keyboard& keyboard, std::vector<Key> script,
                         BinocularLayout layout)
    : adapter_(&adapter),
      keyboard_(&keyboard),
      script_(std::move(script)),
      unpaced_(!script_.empty()),
      layout_(layout),
      rgba_(std::size_t{2 * StereoPair::kMaxHalfWidth} * StereoPair::kMaxHeight * 4) {
  pieceEnds_.reserve(script_.size() + 4096);
  lastYield_ = emscripten_get_now();
}

void WebFrontEnd::ModeChanged(const Adapter&) {
  JsState("running");
  ShowText();
  if (!unpaced_) Paint();
}

void WebFrontEnd::TextCleared(const Adapter&) { ShowText(); }

void WebFrontEnd::TextLineWritten(const Adapter& adapter, std::string_view) {
  ShowText();
  if (!adapter.InGraphicsMode() && !unpaced_) Paint();
}

void WebFrontEnd::PageShown(const Adapter&, Keyboard&) {
  pointer_.PageShown();
  ++pagesSinceKeyWait_;
  ++pagesShown_;
  if (unpaced_) {
    YieldWhenDue();
    return;
  }
  if (pagesSinceKeyWait_ == 2) {
    const std::string_view before = ScriptBeforeLastKeyRead();
    JsMovieStarted(before.data(), static_cast<int>(before.size()));
  } else if (pagesSinceKeyWait_ == 1) {
    JsState("running");
  }
  if (JsWaitForFrame(PaceHz()) != 0) Paint();
}

void WebFrontEnd::WaitForKey(const Adapter&, Keyboard& keyboard) {
  pagesSinceKeyWait_ = 0;
  while (keyboard.Empty()) {
    if (stopRequested_) next_ = script_.size();
    if (next_ < script_.size()) {
      keyboard.Push(script_[next_]);
      Record(script_[next_]);
      ++next_;
      YieldWhenDue();
      continue;
    }
    if (unpaced_) EndReplay();
    pointer_.KeyWait(keyboard);
    TakePointerKey(true);
    if (!keyboard.Empty()) break;
    Paint();
    JsState("waiting");
    JsWaitForInput();
  }
  JsState("running");
}

void WebFrontEnd::Shutdown() {
  if (unpaced_) EndReplay();
  Paint();
}

void WebFrontEnd::KeyTyped(Key key) {
  if (Replaying()) {
    stopRequested_ = true;
    return;
  }
  if (keyboard_->Push(key)) Record(key);
}

void WebFrontEnd::TakePointerKey(bool typeAheadWasEmpty) {
  // The pointer types only into an empty type-ahead: a key there now is the one it typed.
  Key key{};
  if (!typeAheadWasEmpty || keyboard_->Count() != 1 || !keyboard_->Pop(key)) return;
  keyboard_->Push(key);
  Record(key);
}

void WebFrontEnd::Record(Key key) {
  std::string piece;
  if (!AppendToKeyScript(key, piece)) return;
  linkScript_ += piece;
  pieceEnds_.push_back(linkScript_.size());
  if (!unpaced_) JsTyped(piece.data(), static_cast<int>(piece.size()));
}

void WebFrontEnd::EndReplay() {
  unpaced_ = false;
  script_.clear();
  next_ = 0;
  JsReplayEnded(linkScript_.data(), static_cast<int>(linkScript_.size()));
}

std::string_view WebFrontEnd::ScriptBeforeLastKeyRead() const {
  // The keys recorded and not yet read wait in the type-ahead; the one before them was read last.
  const std::size_t unread = static_cast<std::size_t>(keyboard_->Count());
  if (pieceEnds_.size() < unread + 2) return {};
  return std::string_view(linkScript_).substr(0, pieceEnds_[pieceEnds_.size() - unread - 2]);
}

void WebFrontEnd::SetLayout(BinocularLayout layout) {
  layout_ = layout;
  Paint();
}

ShownScreen WebFrontEnd::Outline() const {
  return ScreenComposer::Outline(*adapter_, ScreenRequest{ScreenSource::Monitor, layout_});
}

CanvasSize WebFrontEnd::Render(CanvasSize target) {
  target_ = target;
  const ShownScreen screen =
      composer_.Take(*adapter_, ScreenRequest{ScreenSource::Monitor, layout_});
  return canvas_.Convert(screen.picture, target_, rgba_);
}

void WebFrontEnd::Paint() {
  const CanvasSize size = Render(target_);
  JsPaint(rgba_.data(), size.width, size.height);
}

void WebFrontEnd::ShowText() {
  // A picture has no text for the page to hold.
  if (adapter_->InGraphicsMode()) {
    JsText("");
    return;
  }
  std::string text;
  const TextScreen& screen = adapter_->Text();
  std::size_t kept = 0;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    const std::string_view line = screen.Row(row);
    const std::size_t end = line.find_last_not_of(' ');
    if (end != std::string_view::npos) text.append(line.substr(0, end + 1));
    if (end != std::string_view::npos) kept = text.size();
    text += '\n';
  }
  text.resize(kept);
  JsText(text.c_str());
}

void WebFrontEnd::YieldWhenDue() {
  const double now = emscripten_get_now();
  if (now - lastYield_ < kReplaySliceMilliseconds) return;
  Paint();
  JsReplayProgress(static_cast<double>(next_), static_cast<double>(script_.size()));
  JsYield();
  lastYield_ = emscripten_get_now();
}

double WebFrontEnd::PaceHz() const { return adapter_->Monitor().refreshHz; }
