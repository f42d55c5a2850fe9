// The page's "Save movie as GIF": the link's keys run headless as `veltor --keys=LINK
// --gif=FILE` runs them, every picture shown recorded by the same GIF recorder, into memory, with
// the share of the pictures shown so far reported to the page as it goes.
#pragma once

#include <cstdio>
#include <vector>

#include "files/gif_recorder.h"
#include "frontends/front_end.h"
#include "frontends/headless_front_end.h"
#include "present/shown_screen.h"

class MovieRecording : public FrontEnd {
 public:
  // `gif` receives the GIF's bytes (a memory stream); `layout` shows the binocular pair as
  // --binocular does; `movieFrames` is how many pictures the movie shows (its M key's share of
  // the progress).
  MovieRecording(std::vector<Key> script, std::FILE* gif, BinocularLayout layout, int movieFrames);

  void ModeChanged(const Adapter& adapter) override { headless_.ModeChanged(adapter); }
  void TextCleared(const Adapter& adapter) override { headless_.TextCleared(adapter); }
  void TextLineWritten(const Adapter& adapter, std::string_view line) override {
    headless_.TextLineWritten(adapter, line);
  }
  // Records the picture, as the command line's recording does, before the headless front end.
  void PageShown(const Adapter& adapter, Keyboard& keyboard) override;
  void WaitForKey(const Adapter& adapter, Keyboard& keyboard) override;
  void Shutdown() override { headless_.Shutdown(); }

  // Ends the GIF, as the command line does after the run. Returns false when it failed.
  bool Finish(const Adapter& adapter);

 private:
  void ReportProgress();

  HeadlessFrontEnd headless_;
  GifRecorder recorder_;
  ScreenRequest screen_;
  ScreenComposer composer_;
  double lastReport_ = 0;
  // The pictures expected, about one a key and the movie's for each M, and those shown so far.
  double expectedPages_ = 0;
  double pagesShown_ = 0;
};
