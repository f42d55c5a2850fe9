// The recording front end.
#include "frontends/recording_front_end.h"

#include "pc/adapter.h"

namespace {

// The vertical refresh of the PC's 640x350 and 320x200 graphics modes.
constexpr double kPcRefreshHz = 70.0;

}  // namespace

GifPace RecordingPace(std::optional<int> delayCentiseconds, std::optional<double> refreshHz) {
  if (delayCentiseconds) return GifPace::OfFixedDelay(*delayCentiseconds);
  if (refreshHz && *refreshHz > 0) return GifPace::OfRefreshRate(*refreshHz);
  return GifPace::OfRefreshRate(kPcRefreshHz);
}

RecordingFrontEnd::RecordingFrontEnd(std::unique_ptr<FrontEnd> shown, std::string gifPath,
                                     GifPace pace)
    : shown_(std::move(shown)),
      recorder_(std::move(gifPath), pace),
      blank_(static_cast<std::size_t>(GifRecorder::kMaxWidth * GifRecorder::kMaxHeight)) {}

bool RecordingFrontEnd::Open(std::string& error) { return recorder_.Open(error); }

bool RecordingFrontEnd::Finish(const Adapter& adapter, std::string& error) {
  return recorder_.Finish(ShownPicture(adapter, blank_.data()), error);
}

void RecordingFrontEnd::PageShown(const Adapter& adapter, Keyboard& keyboard) {
  recorder_.AddFrame(ShownPicture(adapter, blank_.data()));
  shown_->PageShown(adapter, keyboard);
}
