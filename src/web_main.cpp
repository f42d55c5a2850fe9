// veltor in the browser: the page passes the query's options and the link's key script, and
// calls in with the keys, the pointer and the canvas's size while the program runs.
#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "choices/binocular_layout.h"
#include "cli/key_script.h"
#include "cli/options.h"
#include "control/driver.h"
#include "control/world_window.h"
#include "files/object_numbers.h"
#include "frontends/web/canvas_lines.h"
#include "frontends/web/page_contract.h"
#include "frontends/web/web_front_end.h"
#include "pc/adapter.h"
#include "present/shown_screen.h"
#include "render/view_state.h"
#include "render/views.h"
#include "run/run_on_machine.h"
#include "scene/builtin_objects.h"
#include "scene/scene_model.h"

namespace {

std::string linkScript;
std::string handedName;
// The object of a file opened on the page, as object_numbers.h has it; none for the command
// line's.
std::vector<double> handedObject;
std::unique_ptr<Adapter> adapter;
Keyboard keyboard;
std::unique_ptr<WebFrontEnd> frontEnd;
// The canvas's size in device pixels, as the page last laid it out (which it does before the
// program starts, too).
CanvasSize canvasSize{640, 480};
CanvasSize renderedSize{0, 0};

// The picture that "Save picture" writes: what --png writes (Adapter::LastPicture).
IndexedPicture saved{};
std::uint8_t savedPalette[256 * 3];
ScreenComposer savedScreen;
// The lines handed to the page for the smooth look, with the page they are of.
std::vector<double> shownLines;
std::unique_ptr<PageLine[]> pairLines;
int shownLineCount = -1;
CanvasSize shownPageSize{0, 0};
int shownBackground = 0;

// A fault: where it lies (page_contract.h), and its line.
EM_JS(void, JsFail, (const char* faultIn, const char* message),
      { Module.veltorPage.fail(UTF8ToString(faultIn), UTF8ToString(message)); });
EM_JS(void, JsEnded, (const char* before, int length),
      { Module.veltorPage.ended(HEAPU8.slice(before, before + length)); });
}  // namespace

extern "C" {

// The link's key script, given before main runs: `length` bytes, not text.
EMSCRIPTEN_KEEPALIVE char* veltor_script_buffer(int length) {
  linkScript.assign(static_cast<std::size_t>(length), '\0');
  return linkScript.data();
}

// The object of a file, given before main runs: `count` numbers.
EMSCRIPTEN_KEEPALIVE double* veltor_object_buffer(int count) {
  handedObject.assign(static_cast<std::size_t>(count), 0);
  return handedObject.data();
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
EMSCRIPTEN_KEEPALIVE const std::uint8_t* veltor_render(int width, int height) {
  canvasSize = CanvasSize{width, height};
  if (frontEnd == nullptr) return nullptr;
  renderedSize = frontEnd->Render(canvasSize);
  return frontEnd->Rgba();
}
EMSCRIPTEN_KEEPALIVE int veltor_rendered_width() { return renderedSize.width; }
EMSCRIPTEN_KEEPALIVE int veltor_rendered_height() { return renderedSize.height; }

// The shape of the picture: the monitor's in the mode in force, width to height, or two of its
// screens side by side for the binocular pair.
EMSCRIPTEN_KEEPALIVE int veltor_aspect_width() {
  if (adapter == nullptr) return 0;
  return frontEnd != nullptr ? frontEnd->Outline().aspectWidth : adapter->Monitor().aspectWidth;
}
EMSCRIPTEN_KEEPALIVE int veltor_aspect_height() {
  return adapter != nullptr ? adapter->Monitor().aspectHeight : 0;
}

// The view as the key loop left it: PageViewBits, and the zoom steps.
EMSCRIPTEN_KEEPALIVE int veltor_view() {
  return (ViewFlags.flatView != 0 ? kFlatViewBit : 0) |
         (ViewFlags.binocular != 0 ? kBinocularBit : 0) | (ViewFlags.axes != 0 ? kAxesBit : 0) |
         (SliceView.on != 0 ? kSliceBit : 0) | (DepthShading != 0 ? kDepthBit : 0);
}
// The slice's hyperplane: w of the Scene's coordinates.
EMSCRIPTEN_KEEPALIVE double veltor_slice_w() { return SliceView.w; }
EMSCRIPTEN_KEEPALIVE int veltor_zoom_steps() { return ZoomSteps(); }

// How many pictures the run has shown: "Save as SVG" during the movie runs the keys again to the
// same picture.
EMSCRIPTEN_KEEPALIVE double veltor_pages_shown() {
  return frontEnd ? static_cast<double>(frontEnd->PagesShown()) : 0;
}

// A name the page hands to the call after it: `length` bytes.
EMSCRIPTEN_KEEPALIVE char* veltor_name_buffer(int length) {
  handedName.assign(static_cast<std::size_t>(length), '\0');
  return handedName.data();
}

// The binocular menu: the layout of the name handed, as --binocular names it.
EMSCRIPTEN_KEEPALIVE void veltor_binocular() {
  if (frontEnd == nullptr) return;
  if (const auto layout = kBinocularLayouts.Find(handedName)) frontEnd->SetLayout(*layout);
}

// Takes the picture a file keeps, the pair side by side where the page shows it, as --png writes
// it; its parts are then read one by one.
EMSCRIPTEN_KEEPALIVE int veltor_take_saved_picture() {
  if (adapter == nullptr || frontEnd == nullptr) return 0;
  saved = savedScreen.Take(*adapter, ScreenRequest{ScreenSource::Kept, frontEnd->Layout()}).picture;
  for (int i = 0; i < saved.colours; ++i) {
    savedPalette[3 * i] = saved.palette[i].r;
    savedPalette[3 * i + 1] = saved.palette[i].g;
    savedPalette[3 * i + 2] = saved.palette[i].b;
  }
  return 1;
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* veltor_saved_pixels() { return saved.pixels; }
EMSCRIPTEN_KEEPALIVE int veltor_saved_width() { return saved.width; }
EMSCRIPTEN_KEEPALIVE int veltor_saved_height() { return saved.height; }
EMSCRIPTEN_KEEPALIVE int veltor_saved_colours() { return saved.colours; }
// The colours as red, green and blue bytes, veltor_saved_colours() of them.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* veltor_saved_palette() { return savedPalette; }

// The smooth look's lines of the screen on view, kCanvasLineNumbers numbers a line; how many, and
// the page's size and background, come from the calls after it. -1 lines where the screen shows
// none (the text screen, or a page written otherwise).
EMSCRIPTEN_KEEPALIVE const double* veltor_shown_lines() {
  shownLineCount = -1;
  if (adapter == nullptr || frontEnd == nullptr || !adapter->InGraphicsMode()) return nullptr;
  // The binocular pair side by side: both halves as one page twice as wide.
  const ShownScreen screen = frontEnd->Outline();
  shownLineCount =
      CanvasLines(ScreenLines(screen, pairLines.get()), screen.page, shownLines.data());
  shownPageSize = CanvasSize{screen.picture.width, screen.picture.height};
  const Rgb background = screen.page.palette[0];
  shownBackground = background.r << 16 | background.g << 8 | background.b;
  return shownLines.data();
}
EMSCRIPTEN_KEEPALIVE int veltor_shown_line_count() { return shownLineCount; }
EMSCRIPTEN_KEEPALIVE int veltor_shown_page_width() { return shownPageSize.width; }
EMSCRIPTEN_KEEPALIVE int veltor_shown_page_height() { return shownPageSize.height; }
// As 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE int veltor_shown_background() { return shownBackground; }

}  // extern "C"

int main(int argc, char** argv) {
  const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    JsFail(*parsed.errorOption == '\0' ? kFaultInRun : parsed.errorOption, parsed.error.c_str());
    return 2;
  }
  const KeyScriptResult script = ParseKeyScript(linkScript);
  if (!script.error.empty()) {
    JsFail(kFaultInLinkKeys, ("the link's keys: " + script.error).c_str());
    return 2;
  }
  const Options& options = parsed.options;
  std::string error;
  const std::optional<Object> object =
      handedObject.empty() ? NamedObject(options.object, error)
                           : ObjectOfNumbers(handedObject.data(), handedObject.size());
  if (!object) {
    JsFail(kFaultInObject, handedObject.empty() ? error.c_str() : "the object handed is none");
    return 2;
  }
  UseObject(*object);
  StartWithSlice(options.slice.has_value(), options.slice.value_or(0));
  StartWithDepthShading(options.depth);
  // The object made now, so that the pages have room for its lines and its slice's.
  ResetScene();
  adapter = std::make_unique<Adapter>(
      options.adapter, options.videoMemoryKB.value_or(StandardVideoMemoryKB(options.adapter)),
      MostLinesOfAFrame());
  frontEnd = std::make_unique<WebFrontEnd>(*adapter, keyboard, script.keys, options.binocular);
  // Both halves of the pair hold the axes: room for them twice.
  const auto pairRoom = static_cast<std::size_t>(2 * adapter->LineRoom());
  pairLines = std::make_unique<PageLine[]>(pairRoom);
  shownLines.resize(pairRoom * kCanvasLineNumbers);
  frontEnd->Render(canvasSize);
  // The page goes on showing the screen as the run left it.
  const RunOutcome outcome = RunOnMachine(*adapter, keyboard, *frontEnd, ScreenAfterRun::AsLeft);
  if (!outcome.quit) {
    const RunEnded& ended = outcome.ended;
    JsFail(kFaultInRun, ended.message.empty() ? "the run ended" : ended.message.c_str());
    return ended.exitStatus;
  }
  const std::string_view before = frontEnd->ScriptBeforeLastKeyRead();
  JsEnded(before.data(), static_cast<int>(before.size()));
  return 0;
}
