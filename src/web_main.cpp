// veltor in the browser: the page passes the query's options and the link's key script, and
// calls in with the keys, the pointer and the canvas's size while the program runs.
#include <emscripten.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/key_script.h"
#include "cli/options.h"
#include "control/driver.h"
#include "frontends/stereo_pair.h"
#include "frontends/web/web_front_end.h"
#include "pc/adapter.h"
#include "pc/machine.h"

namespace {

std::string linkScript;
std::unique_ptr<Adapter> adapter;
Keyboard keyboard;
std::unique_ptr<WebFrontEnd> frontEnd;
// The canvas's size in device pixels, as the page last laid it out (which it does before the
// program starts, too).
CanvasSize canvasSize{640, 480};

// The picture that "Save picture" writes: what --png writes (Adapter::LastPicture).
struct SavedPicture {
  const std::uint8_t* pixels;
  int width;
  int height;
  int colours;
  std::uint8_t palette[16 * 3];
};
SavedPicture saved;
BinocularLayout binocularLayout = BinocularLayout::Colours;
StereoPair savedPair;

EM_JS(void, JsFail, (const char* message), { veltorPage.fail(UTF8ToString(message)); });
EM_JS(void, JsEnded, (), { veltorPage.ended(); });

}  // namespace

extern "C" {

// The link's key script, given before main runs: `length` bytes, not text.
EMSCRIPTEN_KEEPALIVE char* veltor_script_buffer(int length) {
  linkScript.assign(static_cast<std::size_t>(length), '\0');
  return linkScript.data();
}

EMSCRIPTEN_KEEPALIVE void veltor_key(int code, int scan) {
  if (frontEnd == nullptr) return;
  frontEnd->KeyTyped(Key{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(scan)});
}

EMSCRIPTEN_KEEPALIVE void veltor_stop_replay() {
  if (frontEnd != nullptr) frontEnd->StopReplay();
}

EMSCRIPTEN_KEEPALIVE int veltor_replaying() {
  return frontEnd != nullptr && frontEnd->Replaying() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void veltor_pointer_press(double x, double y, int fourth, double width,
                                               double height) {
  if (frontEnd == nullptr || frontEnd->Replaying()) return;
  frontEnd->Pointer().SetPictureSize(width, height);
  frontEnd->Pointer().Press(x, y, fourth != 0);
}

EMSCRIPTEN_KEEPALIVE void veltor_pointer_move(double x, double y) {
  if (frontEnd == nullptr || frontEnd->Replaying()) return;
  const bool empty = keyboard.Empty();
  frontEnd->Pointer().Move(x, y, keyboard);
  frontEnd->TakePointerKey(empty);
}

EMSCRIPTEN_KEEPALIVE void veltor_pointer_release() {
  if (frontEnd != nullptr) frontEnd->Pointer().Release();
}

EMSCRIPTEN_KEEPALIVE void veltor_wheel(int notchesTowardsScreen) {
  if (frontEnd == nullptr || frontEnd->Replaying()) return;
  const bool empty = keyboard.Empty();
  frontEnd->Pointer().Wheel(notchesTowardsScreen, keyboard);
  frontEnd->TakePointerKey(empty);
}

// Converts the screen for a canvas of this many device pixels; the size is then read back.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* veltor_render(int width, int height, int* size) {
  canvasSize = CanvasSize{width, height};
  if (frontEnd == nullptr) return nullptr;
  const CanvasSize converted = frontEnd->Render(canvasSize);
  size[0] = converted.width;
  size[1] = converted.height;
  return frontEnd->Rgba();
}

// The page's binocular control: 0 colours, 1 cross-eyed, 2 parallel.
EMSCRIPTEN_KEEPALIVE void veltor_binocular(int layout) {
  binocularLayout = layout == 1   ? BinocularLayout::CrossEyed
                    : layout == 2 ? BinocularLayout::Parallel
                                  : BinocularLayout::Colours;
  if (frontEnd != nullptr) frontEnd->SetLayout(binocularLayout);
}

EMSCRIPTEN_KEEPALIVE const SavedPicture* veltor_saved_picture() {
  if (adapter == nullptr) return nullptr;
  // What --png writes: the pair side by side where the page shows it.
  const IndexedPicture picture =
      savedPair.Compose(adapter->LastPicture(), adapter->ShownLines(), binocularLayout);
  saved.pixels = picture.pixels;
  saved.width = picture.width;
  saved.height = picture.height;
  saved.colours = picture.colours;
  for (int i = 0; i < picture.colours; ++i) {
    saved.palette[3 * i] = picture.palette[i].r;
    saved.palette[3 * i + 1] = picture.palette[i].g;
    saved.palette[3 * i + 2] = picture.palette[i].b;
  }
  return &saved;
}

}  // extern "C"

int main(int argc, char** argv) {
  const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    JsFail(parsed.error.c_str());
    return 2;
  }
  const KeyScriptResult script = ParseKeyScript(linkScript);
  if (!script.error.empty()) {
    JsFail(("the link's keys: " + script.error).c_str());
    return 2;
  }
  const Options& options = parsed.options;
  adapter = std::make_unique<Adapter>(
      options.adapter, options.videoMemoryKB.value_or(StandardVideoMemoryKB(options.adapter)));
  switch (options.binocular) {
    case BinocularOption::CrossEyed: binocularLayout = BinocularLayout::CrossEyed; break;
    case BinocularOption::Parallel: binocularLayout = BinocularLayout::Parallel; break;
    case BinocularOption::Colours: binocularLayout = BinocularLayout::Colours; break;
  }
  frontEnd = std::make_unique<WebFrontEnd>(*adapter, keyboard, script.keys, binocularLayout);
  frontEnd->Render(canvasSize);
  InstallMachine(*adapter, keyboard, *frontEnd);
  try {
    RunProgram();
  } catch (const RunEnded& ended) {
    frontEnd->Finish();
    JsFail(ended.message.empty() ? "the run ended" : ended.message.c_str());
    return ended.exitStatus;
  }
  frontEnd->Finish();
  JsEnded();
  return 0;
}
