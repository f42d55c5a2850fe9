// The files of a run.
#include "run/run_outputs.h"

#include <utility>

#include "files/png_writer.h"
#include "present/shown_screen.h"
#include "present/shown_svg.h"

namespace {

// Keeps a plain pointer to a recording it does not own, so the recording must outlive this output.
class GifFile : public RunOutput {
 public:
  explicit GifFile(RecordingFrontEnd& recording) : recording_(&recording) {}
  bool Write(const Adapter& adapter, std::string& error) override {
    return recording_->Finish(adapter, error);
  }

 private:
  RecordingFrontEnd* recording_;
};

class PngFile : public RunOutput {
 public:
  PngFile(std::string path, BinocularLayout layout)
      : path_(std::move(path)), request_{ScreenSource::Kept, layout} {}
  bool Write(const Adapter& adapter, std::string& error) override {
    // The picture is composed only now, from the adapter as it stands at the call, while path and
    // layout were fixed when the output was made.
    return WritePng(path_, kept_.Take(adapter, request_).picture, error);
  }

 private:
  std::string path_;
  ScreenRequest request_;
  // Reserved before the run: the screen the file keeps.
  ScreenComposer kept_;
};

// Works from the screen's outline instead of a composed picture. Outline is called on the class
// itself, so no ScreenComposer is held here as PngFile holds one.
class SvgFile : public RunOutput {
 public:
  SvgFile(std::string path, BinocularLayout layout, bool paper)
      : path_(std::move(path)), request_{ScreenSource::Kept, layout}, paper_(paper) {}
  bool Write(const Adapter& adapter, std::string& error) override {
    SvgPicture svg = ShownSvgPicture(ScreenComposer::Outline(adapter, request_));
    // Set after ShownSvgPicture has built the picture and before WriteSvg receives it, since the
    // request carries only the source and the layout.
    svg.paper = paper_;
    return WriteSvg(path_, svg, error);
  }

 private:
  std::string path_;
  ScreenRequest request_;
  bool paper_;
};

}  // namespace

std::unique_ptr<RunOutput> GifOutput(RecordingFrontEnd& recording) {
  return std::make_unique<GifFile>(recording);
}

std::unique_ptr<RunOutput> PngOutput(std::string path, BinocularLayout layout) {
  return std::make_unique<PngFile>(std::move(path), layout);
}

std::unique_ptr<RunOutput> SvgOutput(std::string path, BinocularLayout layout, bool paper) {
  return std::make_unique<SvgFile>(std::move(path), layout, paper);
}
