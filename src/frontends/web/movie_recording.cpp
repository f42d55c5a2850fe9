// The movie recording.
#include "frontends/web/movie_recording.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "frontends/recording_front_end.h"
#include "pc/adapter.h"

namespace {

// Passes each page shown first to the GIF recorder and then to the headless front end holding the
// script, and Finish gives the recorder the screen once more to end the GIF. Progress goes to the
// page at most once in this interval.
constexpr double kReportMilliseconds = 100;

EM_JS(void, JsRecordingProgress, (double done, double total),
      { Module.veltorPage.recordingProgress(done, total); });

}  // namespace

MovieRecording::MovieRecording(std::vector<Key> script, std::FILE* gif, BinocularLayout layout,
                               int movieFrames)
    : headless_(script, nullptr),
      recorder_(std::string(), RecordingPace(std::nullopt, std::nullopt)),
      screen_{ScreenSource::KeptSteadyWidth, layout} {
  recorder_.OpenStream(gif);
  for (const Key key : script) {
    const bool movie = key.code == 'M' || key.code == 'm';
    // An estimate: with 240 movie frames, a script of one other key and an M expects 241 pages.
    expectedPages_ += movie ? movieFrames : 1;
  }
}

void MovieRecording::PageShown(const Adapter& adapter, Keyboard& keyboard) {
  recorder_.AddFrame(composer_.Take(adapter, screen_).picture, adapter.Monitor().refreshHz);
  ++pagesShown_;
  headless_.PageShown(adapter, keyboard);
  ReportProgress();
}

void MovieRecording::WaitForKey(const Adapter& adapter, Keyboard& keyboard) {
  ReportProgress();
  headless_.WaitForKey(adapter, keyboard);
}

bool MovieRecording::Finish(const Adapter& adapter) {
  std::string error;
  return recorder_.Finish(composer_.Take(adapter, screen_).picture, adapter.Monitor().refreshHz,
                          error);
}

void MovieRecording::ReportProgress() {
  const double now = emscripten_get_now();
  // A report that comes too early is dropped, not postponed, so the last one sent may fall short
  // of the total.
  if (now - lastReport_ < kReportMilliseconds) return;
  lastReport_ = now;
  // More pages than estimated may be shown; the cap keeps the share from passing the whole.
  JsRecordingProgress(std::min(pagesShown_, expectedPages_), expectedPages_);
}
