// A front end that records what another front end shows: it passes every call on to the front
// end it wraps and adds each picture shown to a GIF recording.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/gif_recorder.h"
#include "frontends/front_end.h"
#include "present/shown_screen.h"

// The frame delay of a recording: `delayCentiseconds` when given, else the period of the
// display's refresh rate `refreshHz`; without either (or with a display that never waits) the
// period of the emulated monitor's refresh in the mode each picture was shown in. Without a delay
// given, the pictures within 2 centiseconds are one frame unless `everyPicture`.
GifPace RecordingPace(std::optional<int> delayCentiseconds, std::optional<double> refreshHz,
                      bool everyPicture = false);

class RecordingFrontEnd : public FrontEnd {
 public:
  // In a side-by-side layout every frame is as wide as the pair, the pages without it centred.
  RecordingFrontEnd(std::unique_ptr<FrontEnd> shown, std::string gifPath, GifPace pace,
                    BinocularLayout layout = BinocularLayout::Colours);

  // Creates the recording's temporary file. Returns false with one line in `error` when it
  // cannot.
  bool Open(std::string& error);
  // Ends the recording and writes the GIF. Returns false with one line in `error` when the file
  // could not be written; then no file is left.
  bool Finish(const Adapter& adapter, std::string& error);
  const GifRecorder& Recorder() const { return recorder_; }

  void LeadBackThrough(WayBack& wayBack) override { shown_->LeadBackThrough(wayBack); }
  void ModeChanged(const Adapter& adapter) override { shown_->ModeChanged(adapter); }
  void TextCleared(const Adapter& adapter) override { shown_->TextCleared(adapter); }
  void TextLineWritten(const Adapter& adapter, std::string_view line) override {
    shown_->TextLineWritten(adapter, line);
  }
  // Records the picture, then lets the wrapped front end show it.
  void PageShown(const Adapter& adapter, Keyboard& keyboard) override;
  void WaitForKey(const Adapter& adapter, Keyboard& keyboard) override {
    shown_->WaitForKey(adapter, keyboard);
  }
  void Shutdown() override { shown_->Shutdown(); }

 private:
  std::unique_ptr<FrontEnd> shown_;
  GifRecorder recorder_;
  ScreenRequest screen_;
  ScreenComposer composer_;
};
