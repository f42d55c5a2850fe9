// The files of a run.
#include "run/run_outputs.h"

#include <array>
#include <utility>

#include "files/png_writer.h"
#include "files/svg_writer.h"

namespace {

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
  PngFile(std::string path, BinocularLayout layout) : path_(std::move(path)), layout_(layout) {}
  bool Write(const Adapter& adapter, std::string& error) override {
    return WritePng(path_, pair_.Compose(adapter.LastPicture(), adapter.ShownLines(), layout_),
                    error);
  }

 private:
  std::string path_;
  BinocularLayout layout_;
  // Reserved before the run: the picture of the pair side by side.
  StereoPair pair_;
};

class SvgFile : public RunOutput {
 public:
  SvgFile(std::string path, BinocularLayout layout) : path_(std::move(path)), layout_(layout) {}
  bool Write(const Adapter& adapter, std::string& error) override {
    SvgPicture svg = LastSvgPicture(adapter);
    if (ShownSideBySide(svg.lines, layout_)) {
      svg.halves = std::array<LineImage, 2>{LeftHalfImage(layout_), RightHalfImage(layout_)};
    }
    return WriteSvg(path_, svg, error);
  }

 private:
  std::string path_;
  BinocularLayout layout_;
};

}  // namespace

std::unique_ptr<RunOutput> GifOutput(RecordingFrontEnd& recording) {
  return std::make_unique<GifFile>(recording);
}

std::unique_ptr<RunOutput> PngOutput(std::string path, BinocularLayout layout) {
  return std::make_unique<PngFile>(std::move(path), layout);
}

std::unique_ptr<RunOutput> SvgOutput(std::string path, BinocularLayout layout) {
  return std::make_unique<SvgFile>(std::move(path), layout);
}
