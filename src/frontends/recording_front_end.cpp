// The recording front end.
#include "frontends/recording_front_end.h"

#include "pc/adapter.h"

// Chooses a GIF's pace and feeds the recorder one composed picture for each page shown, plus one
// more when the recording is finished.
GifPace RecordingPace(std::optional<int> delayCentiseconds, std::optional<double> refreshHz,
                      bool everyPicture) {
  // A given delay wins over the refresh rate and leaves `everyPicture` unused.
  if (delayCentiseconds) return GifPace::OfFixedDelay(*delayCentiseconds);
  if (refreshHz && *refreshHz > 0) return GifPace::OfRefreshRate(*refreshHz, everyPicture);
  return GifPace::OfMonitor(everyPicture);
}

RecordingFrontEnd::RecordingFrontEnd(std::unique_ptr<FrontEnd> shown, std::string gifPath,
                                     GifPace pace, BinocularLayout layout)
    : shown_(std::move(shown)),
      recorder_(std::move(gifPath), pace),
      screen_{ScreenSource::KeptSteadyWidth, layout} {}

bool RecordingFrontEnd::Open(std::string& error) { return recorder_.Open(error); }

bool RecordingFrontEnd::Finish(const Adapter& adapter, std::string& error) {
  return recorder_.Finish(composer_.Take(adapter, screen_).picture, adapter.Monitor().refreshHz,
                          error);
}

void RecordingFrontEnd::PageShown(const Adapter& adapter, Keyboard& keyboard) {
  // Recorded first, because the wrapped call can leave by an exception, as ReplayingFrontEnd's
  // does to start again, and the frame would be lost.
  recorder_.AddFrame(composer_.Take(adapter, screen_).picture, adapter.Monitor().refreshHz);
  shown_->PageShown(adapter, keyboard);
}
