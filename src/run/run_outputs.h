// The files a run writes of itself when it has ended (--gif, --png, --svg): a list, each written
// from the PC as the run left it and each reporting its own failure.
#pragma once

#include <memory>
#include <string>

#include "frontends/recording_front_end.h"
#include "pc/adapter.h"
#include "present/stereo_pair.h"

class RunOutput {
 public:
  virtual ~RunOutput() = default;
  // Writes the file. Returns false with one line naming the fault in `error` when it cannot.
  virtual bool Write(const Adapter& adapter, std::string& error) = 0;
};

// The GIF `recording` has recorded, its last frame added.
std::unique_ptr<RunOutput> GifOutput(RecordingFrontEnd& recording);
// The screen the run keeps (ScreenSource::Kept): the last picture shown, the pair side by side
// where the layout shows it so; the SVG on white with its colours darkened to read there when
// `paper`.
std::unique_ptr<RunOutput> PngOutput(std::string path, BinocularLayout layout);
std::unique_ptr<RunOutput> SvgOutput(std::string path, BinocularLayout layout, bool paper = false);
