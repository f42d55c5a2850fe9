// veltor: parses the options that configure the emulated PC, builds the adapter and the front
// end, runs the program and turns the way the run ended into an exit status.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/options.h"
#include "control/driver.h"
#include "files/output_file.h"
#include "files/png_writer.h"
#include "files/svg_writer.h"
#include "frontends/front_end_choice.h"
#include "frontends/headless_front_end.h"
#include "frontends/progress_line.h"
#include "frontends/recording_front_end.h"
#include "frontends/stop_request.h"
#include "pc/adapter.h"
#include "pc/machine.h"
#include "present/shown_screen.h"
#include "present/shown_svg.h"

namespace {

constexpr int kBadUsage = 2;
constexpr int kCannotWrite = 1;

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "veltor: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) return Fail(parsed.error + " (see veltor --help)", kBadUsage);
  const Options& options = parsed.options;
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }

  // A picture on standard output keeps it to itself: the text screen goes nowhere.
  if (IsStandardOutput(options.pngPath) || IsStandardOutput(options.svgPath) ||
      IsStandardOutput(options.gifPath)) {
    ReserveStandardOutputForFiles();
  }

  Adapter adapter(options.adapter,
                  options.videoMemoryKB.value_or(StandardVideoMemoryKB(options.adapter)));
  Keyboard keyboard;
  std::string error;
  const BinocularLayout layout = options.binocular;
  // Reserved before the run: the screen the files keep.
  ScreenComposer kept;
  const ScreenRequest keptScreen{ScreenSource::Kept, layout};
  std::unique_ptr<FrontEnd> frontEnd = ChooseFrontEnd(
      options.display, options.keys, adapter,
      FrontEndSettings{options.refreshHz, options.terminalGraphics, options.look, layout}, stdout,
      error);
  if (frontEnd == nullptr) return Fail(error, kBadUsage);
  const auto* headless = dynamic_cast<const HeadlessFrontEnd*>(frontEnd.get());
  InstallStopSignalHandlers();
  RecordingFrontEnd* recording = nullptr;
  if (!options.gifPath.empty()) {
    auto recorder = std::make_unique<RecordingFrontEnd>(
        std::move(frontEnd), options.gifPath,
        RecordingPace(options.gifDelayCentiseconds, options.refreshHz, options.gifEveryPicture),
        layout);
    if (!recorder->Open(error)) {
      recorder->Shutdown();
      return Fail(error, kCannotWrite);
    }
    recording = recorder.get();
    frontEnd = std::move(recorder);
  }
  if (headless != nullptr && ProgressWanted()) {
    frontEnd = std::make_unique<ProgressFrontEnd>(
        std::move(frontEnd), *headless, recording != nullptr ? &recording->Recorder() : nullptr,
        stderr);
  }
  InstallMachine(adapter, keyboard, *frontEnd);

  RunEnded outcome;
  try {
    RunProgram();
  } catch (const RunEnded& ended) {
    outcome = ended;
    adapter.SetMode(-1);
  }
  frontEnd->Shutdown();
  if (outcome.farewell) std::puts("Thanks for using VELTOR");
  std::fflush(stdout);
  if (!outcome.message.empty()) std::fprintf(stderr, "veltor: %s\n", outcome.message.c_str());

  if (recording != nullptr && !recording->Finish(adapter, error)) {
    Fail(error, kCannotWrite);
    if (outcome.exitStatus == 0) outcome.exitStatus = kCannotWrite;
  }
  if (!options.pngPath.empty()) {
    if (!WritePng(options.pngPath, kept.Take(adapter, keptScreen).picture, error)) {
      Fail(error, kCannotWrite);
      if (outcome.exitStatus == 0) outcome.exitStatus = kCannotWrite;
    }
  }
  if (!options.svgPath.empty()) {
    SvgPicture svg = ShownSvgPicture(ScreenComposer::Outline(adapter, keptScreen));
    svg.paper = options.svgPaper;
    if (!WriteSvg(options.svgPath, svg, error)) {
      Fail(error, kCannotWrite);
      if (outcome.exitStatus == 0) outcome.exitStatus = kCannotWrite;
    }
  }
  return outcome.exitStatus;
}
