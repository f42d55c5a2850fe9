// veltor: parses the options that configure the emulated PC, builds the adapter and the front
// end, runs the program and turns the way the run ended into an exit status.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "control/driver.h"
#include "files/object_file.h"
#include "files/output_file.h"
#include "frontends/front_end_choice.h"
#include "frontends/headless_front_end.h"
#include "frontends/progress_line.h"
#include "frontends/recording_front_end.h"
#include "frontends/replaying_front_end.h"
#include "frontends/stop_request.h"
#include "pc/adapter.h"
#include "render/views.h"
#include "run/run_on_machine.h"
#include "run/run_outputs.h"
#include "scene/builtin_objects.h"

namespace {

// Carries one run from the command line to the exit status. The adapter and front end are built
// from the options, the front end may be wrapped in a recorder and then in a progress display, and
// the machine is installed on the outermost one before the program runs. Afterwards the front end
// is shut down, the closing messages are printed, and the requested picture files are made from
// what the adapter still holds.
constexpr int kBadUsage = 2;
constexpr int kCannotWrite = 1;

// The object --object names: a built-in one, else a file read and fitted to the view.
std::optional<Object> ChosenObject(const std::string& option, std::string& error) {
  if (option.empty()) return CrossObject();
  if (std::optional<Object> builtIn = BuiltInObject(option)) return builtIn;
  // A bare word with no file of its name was meant as a built-in object.
  if (option != "-" && option.find_first_of("/.") == std::string::npos &&
      access(option.c_str(), F_OK) != 0) {
    std::string names;
    for (std::string_view name : kBuiltInObjectNames) {
      names += std::string(names.empty() ? "" : ", ") + std::string(name);
    }
    error = "unknown object '" + option + "' (one of " + names + " with P and Q from " +
            std::to_string(kLeastPolygonSides) + " to " + std::to_string(kMostPolygonSides) +
            ", or an object file)";
    return std::nullopt;
  }
  Object object;
  if (!ReadObjectFile(option, object, error)) return std::nullopt;
  return object;
}

// Hands the status back so that an early exit can report and return in one statement; the failures
// after the run ignore the result and adjust the outcome instead.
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
      IsStandardOutput(options.gifPath) || IsStandardOutput(options.saveObjectPath)) {
    ReserveStandardOutputForFiles();
  }

  std::string error;
  const std::optional<Object> object = ChosenObject(options.object, error);
  if (!object) return Fail(error, kBadUsage);
  UseObject(*object);
  StartWithSlice(options.slice.has_value(), options.slice.value_or(0));
  StartWithDepthShading(options.depth);
  if (!options.saveObjectPath.empty() &&
      !WriteObjectFile(options.saveObjectPath, AsStored(*object), error)) {
    return Fail(error, kCannotWrite);
  }

  // F4 in the window and the terminal (a key script runs headless): the object given, then the
  // built-in ones in turn. The pages keep room for the lines of the largest of them.
  std::vector<Object> cycle{*object};
  if (!options.keys) {
    for (std::string_view name : kBuiltInObjectNames) {
      const bool given = name == options.object || (name == "cross" && options.object.empty());
      if (std::optional<Object> other = BuiltInObject(name); other && !given) {
        cycle.push_back(std::move(*other));
      }
    }
  }
  int lineRoom = 0;
  for (const Object& each : cycle) lineRoom = std::max(lineRoom, LinesOfAFrame(each));
  std::size_t shown = 0;
  auto nextObject = [&cycle, &shown] {
    shown = (shown + 1) % cycle.size();
    UseObject(cycle[shown]);
  };
  auto firstObject = [&cycle, &shown] {
    shown = 0;
    UseObject(cycle[shown]);
  };

  Adapter adapter(options.adapter,
                  options.videoMemoryKB.value_or(StandardVideoMemoryKB(options.adapter)), lineRoom);
  Keyboard keyboard;
  const BinocularLayout layout = options.binocular;
  std::unique_ptr<FrontEnd> frontEnd =
      ChooseFrontEnd(options.display, options.keys, adapter,
                     FrontEndSettings{options.refreshHz, options.terminalGraphics, options.look,
                                      layout, nextObject},
                     stdout, error);
  if (frontEnd == nullptr) return Fail(error, kBadUsage);
  const auto* headless = dynamic_cast<const HeadlessFrontEnd*>(frontEnd.get());
  InstallStopSignalHandlers();
  // Written in this order once the run has ended.
  std::vector<std::unique_ptr<RunOutput>> outputs;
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
    outputs.push_back(GifOutput(*recording));
    frontEnd = std::move(recorder);
  }
  if (!options.pngPath.empty()) outputs.push_back(PngOutput(options.pngPath, layout));
  if (!options.svgPath.empty())
    outputs.push_back(SvgOutput(options.svgPath, layout, options.svgPaper));
  // The window and the terminal go back in the session; what is recorded is what they show.
  if (headless == nullptr) {
    frontEnd = std::make_unique<ReplayingFrontEnd>(std::move(frontEnd), firstObject, nextObject);
  }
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
