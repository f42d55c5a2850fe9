// veltor: parses the options that configure the emulated PC, builds the adapter and the front
// end, runs the program and turns the way the run ended into an exit status.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/options.h"
#include "frontends/front_end_choice.h"
#include "frontends/headless_front_end.h"
#include "frontends/progress_line.h"
#include "frontends/recording_front_end.h"
#include "frontends/replaying_front_end.h"
#include "frontends/stop_request.h"
#include "pc/adapter.h"
#include "run/run_on_machine.h"
#include "run/run_outputs.h"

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

  Adapter adapter(options.adapter,
                  options.videoMemoryKB.value_or(StandardVideoMemoryKB(options.adapter)));
  Keyboard keyboard;
  std::string error;
  const BinocularLayout layout = options.binocular;
  std::unique_ptr<FrontEnd> frontEnd = ChooseFrontEnd(
      options.display, options.keys, adapter,
      FrontEndSettings{options.refreshHz, options.terminalGraphics, options.look, layout}, stdout,
      error);
  if (frontEnd == nullptr) return Fail(error, kBadUsage);
  const auto* headless = dynamic_cast<const HeadlessFrontEnd*>(frontEnd.get());
  InstallStopSignalHandlers();
  // Written in this order once the run has ended.
  std::vector<std::unique_ptr<RunOutput>> outputs;
  RecordingFrontEnd* recording = nullptr;
  if (!options.gifPath.empty()) {
    auto recorder = std::make_unique<RecordingFrontEnd>(
        std::move(frontEnd), options.gifPath,
        RecordingPace(options.gifDelayCentiseconds, options.refreshHz), layout);
    if (!recorder->Open(error)) {
      recorder->Shutdown();
      return Fail(error, kCannotWrite);
    }
    recording = recorder.get();
    outputs.push_back(GifOutput(*recording));
    frontEnd = std::move(recorder);
  }
  if (!options.pngPath.empty()) outputs.push_back(PngOutput(options.pngPath, layout));
  if (!options.svgPath.empty()) outputs.push_back(SvgOutput(options.svgPath, layout));
  // The window and the terminal go back in the session; what is recorded is what they show.
  if (headless == nullptr) frontEnd = std::make_unique<ReplayingFrontEnd>(std::move(frontEnd));
  if (headless != nullptr && ProgressWanted()) {
    frontEnd = std::make_unique<ProgressFrontEnd>(
        std::move(frontEnd), *headless, recording != nullptr ? &recording->Recorder() : nullptr,
        stderr);
  }

  const RunEnded ended = RunOnMachine(adapter, keyboard, *frontEnd, ScreenAfterRun::TextMode).ended;
  if (ended.farewell) std::puts("Thanks for using VELTOR");
  std::fflush(stdout);
  if (!ended.message.empty()) std::fprintf(stderr, "veltor: %s\n", ended.message.c_str());

  int status = ended.exitStatus;
  for (const std::unique_ptr<RunOutput>& output : outputs) {
    if (output->Write(adapter, error)) continue;
    Fail(error, kCannotWrite);
    if (status == 0) status = kCannotWrite;
  }
  return status;
}
