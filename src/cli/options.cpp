// Command-line parsing. Every fault gets one line that names it.
#include "cli/options.h"

#include <charconv>
#include <string_view>

#include "cli/key_script.h"
#include "cli/printable_text.h"
#include "files/atomic_file.h"

namespace {

bool ParseInteger(std::string_view text, int low, int high, int& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= low && value <= high;
}

bool ParseNumber(std::string_view text, double low, double high, double& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= low && value <= high;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      continue;
    }
    if (argument == "--version") {
      options.version = true;
      continue;
    }
    if (argument.rfind("--", 0) != 0)
      return fail("unexpected argument '" + PrintableText(argument) + "'");
    const auto equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const bool known = name == "--keys" || name == "--png" || name == "--adapter" ||
                       name == "--video-memory" || name == "--display" || name == "--gif" ||
                       name == "--gif-delay" || name == "--refresh";
    if (!known) return fail("unknown option '" + PrintableText(name) + "'");
    if (equals == std::string::npos)
      return fail("option " + name + " needs a value: " + name + "=...");
    const std::string value = argument.substr(equals + 1);
    if (name == "--keys") {
      KeyScriptResult script = ParseKeyScript(value);
      if (!script.error.empty()) return fail(script.error);
      options.keys = std::move(script.keys);
    } else if (name == "--png" || name == "--gif") {
      const std::string problem = CheckWritablePath(value);
      if (!problem.empty())
        return fail("cannot write " + name.substr(2) + " file '" + PrintableText(value) +
                    "': " + PrintableText(problem));
      (name == "--png" ? options.pngPath : options.gifPath) = value;
    } else if (name == "--adapter") {
      const auto kind = AdapterKindFromName(value);
      if (!kind) {
        return fail("unknown adapter '" + PrintableText(value) +
                    "' (one of vga, ega, mcga, cga, olivetti, hercules, mono)");
      }
      options.adapter = *kind;
    } else if (name == "--video-memory") {
      int kb = 0;
      if (!ParseInteger(value, 1, Adapter::kMaxVideoMemoryKB, kb)) {
        return fail("--video-memory needs a whole number of kilobytes from 1 to " +
                    std::to_string(Adapter::kMaxVideoMemoryKB) + ", not '" + PrintableText(value) +
                    "'");
      }
      options.videoMemoryKB = kb;
    } else if (name == "--display") {
      if (value == "window") {
        options.display = DisplayChoice::Window;
      } else if (value == "terminal") {
        options.display = DisplayChoice::Terminal;
      } else if (value == "headless") {
        options.display = DisplayChoice::Headless;
      } else {
        return fail("unknown display '" + PrintableText(value) +
                    "' (one of window, terminal, headless)");
      }
    } else if (name == "--gif-delay") {
      int delay = 0;
      if (!ParseInteger(value, 1, 65535, delay)) {
        return fail("--gif-delay needs a whole number of centiseconds from 1 to 65535, not '" +
                    PrintableText(value) + "'");
      }
      options.gifDelayCentiseconds = delay;
    } else if (name == "--refresh") {
      double hz = 0;
      if (!ParseNumber(value, 0, 1000, hz)) {
        return fail("--refresh needs a rate in Hz from 0 to 1000, not '" + PrintableText(value) +
                    "'");
      }
      options.refreshHz = hz;
    }
  }
  if (options.display == DisplayChoice::Headless && !options.keys) {
    return fail("--display=headless needs a key script: --keys=SCRIPT");
  }
  if (options.keys &&
      (options.display == DisplayChoice::Window || options.display == DisplayChoice::Terminal)) {
    return fail(
        "--keys runs a key script headless; it cannot go with --display=window or terminal");
  }
  return parsed;
}

std::string UsageText() {
  return R"(Usage: veltor [OPTION]...
A viewer for a cross of nine hypercubes in four-dimensional space.

  --display=window|terminal|headless
                      where the PC's screen is shown (default: headless with
                      --keys, else a window, else the terminal)
  --keys=SCRIPT       run headless, typing SCRIPT: each character is a key;
                      {Enter} {Esc} {Tab} {Backspace} {Space} {Up} {Down}
                      {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del}
                      {F1}..{F12} are named keys and {{} is a brace
  --png=FILE          write the last picture shown as a PNG
  --gif=FILE          record every picture shown as an animated GIF
  --gif-delay=CS      the GIF's frame delay in centiseconds
  --adapter=NAME      vga (default), ega, mcga, cga, olivetti, hercules, mono
  --video-memory=KB   the adapter's video memory in kilobytes
  --refresh=HZ        the display's refresh rate; 0 never waits
  --help              show this text
  --version           show the version

Keys: 1-6 turn in the six planes, A S D F G H the other way; 7 8 9 0 - = turn
in the planes of the scene's own axes, J K L ; ' [ the other way; P perspective,
B binocular, O axes, Z zoom, U unzoom, R reset, M movie, Q quit.
)";
}
