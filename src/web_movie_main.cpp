// The page's movie recorder: the link's keys run headless, as `veltor --keys=LINK --gif=FILE`
// runs them, every picture shown recorded by the command line's GIF recorder into memory, whose
// bytes go to the page's worker at the end; or, for "Save as SVG", as `veltor --keys=LINK
// --svg=FILE` runs them, the last picture as the command line's SVG. The run never waits, so it
// needs no Asyncify.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/key_script.h"
#include "cli/options.h"
#include "control/driver.h"
#include "control/movie.h"
#include "files/svg_writer.h"
#include "frontends/front_end.h"
#include "frontends/headless_front_end.h"
#include "frontends/web/movie_recording.h"
#include "frontends/web/page_contract.h"
#include "pc/adapter.h"
#include "pc/run_ended.h"
#include "present/shown_screen.h"
#include "present/shown_svg.h"
#include "render/views.h"
#include "run/run_on_machine.h"
#include "scene/builtin_objects.h"
#include "scene/scene_model.h"

namespace {

std::string linkScript;
bool svgWanted = false;
long svgAfterPages = 0;  // with the SVG: the run ends after this many pictures; 0 for no end

// The headless run, ended after the picture the page showed when its SVG was asked for.
class PagesFrontEnd : public FrontEnd {
 public:
  PagesFrontEnd(HeadlessFrontEnd& headless, long pages) : headless_(&headless), left_(pages) {}

  void ModeChanged(const Adapter& adapter) override { headless_->ModeChanged(adapter); }
  void TextCleared(const Adapter& adapter) override { headless_->TextCleared(adapter); }
  void TextLineWritten(const Adapter& adapter, std::string_view line) override {
    headless_->TextLineWritten(adapter, line);
  }
  void PageShown(const Adapter& adapter, Keyboard& keyboard) override {
    headless_->PageShown(adapter, keyboard);
    if (left_ > 0 && --left_ == 0) throw RunEnded{};
  }
  void WaitForKey(const Adapter& adapter, Keyboard& keyboard) override {
    headless_->WaitForKey(adapter, keyboard);
  }
  void Shutdown() override { headless_->Shutdown(); }

 private:
  HeadlessFrontEnd* headless_;
  long left_;
};

// A fault: where it lies (page_contract.h), and its line.
EM_JS(void, JsFail, (const char* faultIn, const char* message),
      { Module.veltorPage.fail(UTF8ToString(faultIn), UTF8ToString(message)); });
EM_JS(void, JsRecorded, (const std::uint8_t* gif, int length),
      { Module.veltorPage.recorded(HEAPU8.slice(gif, gif + length)); });
EM_JS(void, JsWroteSvg, (const char* svg, int length),
      { Module.veltorPage.wroteSvg(HEAPU8.slice(svg, svg + length)); });

// The keys run headless, and the last picture shown written as the command line's --svg writes
// it.
int WriteSvgOfRun(Adapter& adapter, Keyboard& keyboard, std::vector<Key> keys,
                  BinocularLayout layout) {
  HeadlessFrontEnd headless(std::move(keys), nullptr);
  PagesFrontEnd frontEnd(headless, svgAfterPages);
  RunOnMachine(adapter, keyboard, frontEnd, ScreenAfterRun::TextMode);
  const std::string svg = SvgText(
      ShownSvgPicture(ScreenComposer::Outline(adapter, ScreenRequest{ScreenSource::Kept, layout})));
  JsWroteSvg(svg.data(), static_cast<int>(svg.size()));
  return 0;
}

}  // namespace

// The link's key script, given before main runs: `length` bytes, not text.
extern "C" EMSCRIPTEN_KEEPALIVE char* veltor_script_buffer(int length) {
  linkScript.assign(static_cast<std::size_t>(length), '\0');
  return linkScript.data();
}

// Before main runs: the run writes the SVG of its last picture instead of recording a GIF.
extern "C" EMSCRIPTEN_KEEPALIVE void veltor_want_svg() { svgWanted = true; }

// Before main runs, with the SVG: the picture is the one shown after this many.
extern "C" EMSCRIPTEN_KEEPALIVE void veltor_svg_after_pages(double pages) {
  svgAfterPages = static_cast<long>(pages);
}

int main(int argc, char** argv) {
  const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  const KeyScriptResult script = ParseKeyScript(linkScript);
  if (!parsed.error.empty()) {
    JsFail(*parsed.errorOption == '\0' ? kFaultInRun : parsed.errorOption, parsed.error.c_str());
    return 2;
  }
  if (!script.error.empty()) {
    JsFail(kFaultInLinkKeys, ("the link's keys: " + script.error).c_str());
    return 2;
  }
  const Options& options = parsed.options;
  std::string error;
  const std::optional<Object> object = NamedObject(options.object, error);
  if (!object) {
    JsFail(kFaultInObject, error.c_str());
    return 2;
  }
  UseObject(*object);
  StartWithSlice(options.slice.has_value(), options.slice.value_or(0));
  StartWithDepthShading(options.depth);
  // The object made now, so that the pages have room for its lines and its slice's.
  ResetScene();
  Adapter adapter(options.adapter,
                  options.videoMemoryKB.value_or(StandardVideoMemoryKB(options.adapter)),
                  MostLinesOfAFrame());
  Keyboard keyboard;
  const BinocularLayout layout = options.binocular;
  if (svgWanted) return WriteSvgOfRun(adapter, keyboard, script.keys, layout);
  char* bytes = nullptr;
  std::size_t size = 0;
  std::FILE* gif = open_memstream(&bytes, &size);
  MovieRecording recording(script.keys, gif, layout,
                           kMovieStepsPerRun * static_cast<int>(MovieRuns.size()));
  RunOnMachine(adapter, keyboard, recording, ScreenAfterRun::TextMode);
  const bool written = recording.Finish(adapter);
  std::fclose(gif);
  if (written) {
    JsRecorded(reinterpret_cast<const std::uint8_t*>(bytes), static_cast<int>(size));
  } else {
    JsFail(kFaultInRun, "the movie could not be recorded");
  }
  std::free(bytes);
  return written ? 0 : 1;
}
