// The web front end. The page's half lives in page.js: the functions below call into it.
#include "frontends/web/web_front_end.h"

#include <emscripten.h>

#include <string>

#include "frontends/web/link_script.h"
#include "pc/adapter.h"

namespace {

// How long the replay of a link runs before it gives the browser its turn.
constexpr double kReplaySliceMilliseconds = 40;  // under 50, with a page's work to spare

// `screens`: how many of the monitor's 4:3 screens the picture holds side by side.
EM_JS(void, JsPaint, (const std::uint8_t* rgba, int width, int height, int screens),
      { veltorPage.paint(rgba, width, height, screens); });
EM_JS(void, JsText, (const char* text), { veltorPage.text(UTF8ToString(text)); });
EM_JS(void, JsState, (const char* state), { veltorPage.setState(UTF8ToString(state)); });
// Key scripts go as bytes: a key is a byte of the PC's code page, not UTF-8.
EM_JS(void, JsTyped, (const char* piece, int length), { veltorPage.typed(piece, length); });
EM_JS(void, JsReplayProgress, (double done, double total),
      { veltorPage.replayProgress(done, total); });
EM_JS(void, JsReplayEnded, (const char* script, int length),
      { veltorPage.replayEnded(script, length); });
EM_ASYNC_JS(void, JsWaitForInput, (), { await veltorPage.input(); });
EM_ASYNC_JS(void, JsWaitForFrame, (double hz), { await veltorPage.frame(hz); });
EM_ASYNC_JS(void, JsYield, (), { await veltorPage.yieldToBrowser(); });

}  // namespace

WebFrontEnd::WebFrontEnd(const Adapter& adapter, Keyboard& keyboard, std::vector<Key> script,
                         BinocularLayout layout)
    : adapter_(&adapter),
      keyboard_(&keyboard),
      script_(std::move(script)),
      unpaced_(!script_.empty()),
      layout_(layout),
      rgba_(std::size_t{2 * StereoPair::kMaxHalfWidth} * StereoPair::kMaxHeight * 4) {
  lastYield_ = emscripten_get_now();
}

void WebFrontEnd::ModeChanged(const Adapter&) {
  JsState("running");
  if (!unpaced_) Paint();
}

void WebFrontEnd::TextCleared(const Adapter&) { ShowText(); }

void WebFrontEnd::TextLineWritten(const Adapter& adapter, std::string_view) {
  ShowText();
  if (!adapter.InGraphicsMode() && !unpaced_) Paint();
}

void WebFrontEnd::PageShown(const Adapter&, Keyboard&) {
  pointer_.PageShown();
  if (unpaced_) {
    YieldWhenDue();
    return;
  }
  JsState("running");
  JsWaitForFrame(PaceHz());
  Paint();
}

void WebFrontEnd::WaitForKey(const Adapter&, Keyboard& keyboard) {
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

void WebFrontEnd::Finish() {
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
  if (!unpaced_) JsTyped(piece.data(), static_cast<int>(piece.size()));
}

void WebFrontEnd::EndReplay() {
  unpaced_ = false;
  script_.clear();
  next_ = 0;
  JsReplayEnded(linkScript_.data(), static_cast<int>(linkScript_.size()));
}

void WebFrontEnd::SetLayout(BinocularLayout layout) {
  layout_ = layout;
  Paint();
}

IndexedPicture WebFrontEnd::Shown() {
  const IndexedPicture screen = adapter_->ScreenPicture();
  if (!adapter_->InGraphicsMode()) return screen;
  return pair_.Compose(screen, adapter_->ShownLines(), layout_);
}

CanvasSize WebFrontEnd::Render(CanvasSize target) {
  target_ = target;
  return canvas_.Convert(Shown(), target_, rgba_.data());
}

void WebFrontEnd::Paint() {
  const CanvasSize size = Render(target_);
  const bool pair = adapter_->InGraphicsMode() && ShownSideBySide(adapter_->ShownLines(), layout_);
  JsPaint(rgba_.data(), size.width, size.height, pair ? 2 : 1);
}

void WebFrontEnd::ShowText() {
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
