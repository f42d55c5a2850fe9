// Command-line parsing with getopt_long, as GNU programs take their options: --name=VALUE or
// --name VALUE, unambiguous abbreviations, -h and -V. Every fault gets one line that names it.
#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "cli/decimal_number.h"
#include "cli/key_script.h"
#include "cli/output_path.h"
#include "cli/printable_text.h"

namespace {

// Ids that getopt_long hands back for the options in kOptionNames. Those with a one-letter form
// are that letter; the long-only ones start at 256, above any character, so they can't be mistaken
// for a letter or for the ':' and '?' that getopt_long returns for faults.
enum OptionId : int {
  kHelp = 'h',
  kVersion = 'V',
  kKeys = 256,
  kPng,
  kGif,
  kGifDelay,
  kAdapter,
  kVideoMemory,
  kDisplay,
  kRefresh,
  kTerminalGraphics,
  kSvg,
  kLook,
  kBinocular,
  kObject,
  kSaveObject,
  kSlice,
  kDepth,
  kGifEveryPicture,
  kSvgPaper,
};

// An option whose value is one of a choice's names.
template <const auto& choice, auto member>
std::string TakeChoice(const std::string& value, Options& options) {
  // The match is exact, with no abbreviation or change of case. DisplayChoice::Automatic has no
  // name in kDisplays, so --display=auto gives "unknown display 'auto' (one of window, terminal,
  // headless)".
  const auto chosen = choice.Find(value);
  if (!chosen) {
    return "unknown " + std::string(choice.what) + " '" + PrintableText(value) + "' (one of " +
           choice.Names(", ") + ")";
  }
  // The field is a template argument, so an instance writes one field of Options and the table can
  // hold it as a plain function pointer. A fault returns before this and leaves the field as it
  // was.
  options.*member = *chosen;
  return {};
}

// Gives the table a function to call for the names, since the joined string is built at run time
// and the table is constexpr.
template <const auto& choice>
std::string SpelledNames() {
  return choice.Names("|");
}

// One row describes an option to getopt_long, to the messages and to the code that takes its
// value. With both `value` and `names` null the option is a flag. With `take` null a value goes
// through the switch in TakeValue.
struct OptionName {
  const char* name;
  int id;
  // What the value is, for messages: a word, or for a choice its names; nullptr for an option
  // without a value.
  const char* value;
  // Called when `value` is null. The adapter row sets `value` instead, so its messages say NAME
  // rather than list the cards.
  std::string (*names)() = nullptr;
  // Takes a choice's value.
  std::string (*take)(const std::string&, Options&) = nullptr;
};

// The order shows: an ambiguous abbreviation lists its candidates in it, and of two equally near
// names the earlier is suggested. A new option with a value needs a `take` function or a case in
// TakeValue; a new flag needs its own branch in ReadOptions.
constexpr OptionName kOptionNames[] = {
    {"display", kDisplay, nullptr, SpelledNames<kDisplays>,
     TakeChoice<kDisplays, &Options::display>},
    {"keys", kKeys, "SCRIPT"},
    {"object", kObject, "NAME|FILE"},
    {"png", kPng, "FILE"},
    {"gif", kGif, "FILE"},
    {"gif-delay", kGifDelay, "CS"},
    {"gif-every-picture", kGifEveryPicture, nullptr},
    {"adapter", kAdapter, "NAME", nullptr, TakeChoice<kAdapters, &Options::adapter>},
    {"video-memory", kVideoMemory, "KB"},
    {"refresh", kRefresh, "HZ"},
    {"terminal-graphics", kTerminalGraphics, nullptr, SpelledNames<kTerminalGraphicsChoices>,
     TakeChoice<kTerminalGraphicsChoices, &Options::terminalGraphics>},
    {"svg", kSvg, "FILE"},
    {"save-object", kSaveObject, "FILE"},
    {"slice", kSlice, "C"},
    {"depth", kDepth, nullptr},
    {"svg-paper", kSvgPaper, nullptr},
    {"look", kLook, nullptr, SpelledNames<kLooks>, TakeChoice<kLooks, &Options::look>},
    {"binocular", kBinocular, nullptr, SpelledNames<kBinocularLayouts>,
     TakeChoice<kBinocularLayouts, &Options::binocular>},
    {"help", kHelp, nullptr},
    {"version", kVersion, nullptr},
};

// True for --slice as well, although its value may be left out; ReadOptions therefore tests for
// that id first.
bool TakesValue(const OptionName& option) {
  return option.value != nullptr || option.names != nullptr;
}

// Call it just for options that have a value: for a flag both pointers are null and there is no
// function to call.
std::string ValueOf(const OptionName& option) {
  return option.value != nullptr ? option.value : option.names();
}

// The result points into the constant table, so it and its name stay valid for the whole run. It
// is null for an id that has no row, such as 0 or an unknown letter.
const OptionName* FindOption(int id) {
  for (const OptionName& option : kOptionNames) {
    if (option.id == id) return &option;
  }
  return nullptr;
}

// The number of single-character edits (a change, an insertion, a deletion, two neighbours
// swapped) that turn one text into the other.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] holds the edits between the first i characters of `a` and the first j of `b`; the
  // answer is the last cell. The first column and row are the distances to an empty text, so
  // either argument may be empty.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The three ways to reach a cell: delete a character of `a`, insert one of `b`, or match the
      // last two, which is free when they are equal.
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // Two swapped neighbours count as one edit, not two changes: for "pgn" and "png", d[3][3]
      // becomes d[1][1] + 1 = 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The message for an option that is none of ours: with the option it most likely stands for,
// where one is near enough, or with the options an ambiguous abbreviation could mean.
std::string UnknownOption(std::string_view word) {
  // Cuts the word at '=', so the value is neither compared nor shown; without a '=' find gives
  // npos and the whole word is kept.
  const std::string_view name = word.substr(0, word.find('='));
  std::string_view bare = name;
  while (!bare.empty() && bare.front() == '-') bare.remove_prefix(1);
  // Abbreviations exist for long options alone, so a word with a single dash goes straight to the
  // search for a near name.
  if (name.rfind("--", 0) == 0 && !bare.empty()) {
    std::string candidates;
    for (const OptionName& option : kOptionNames) {
      if (std::string_view(option.name).rfind(bare, 0) == 0) {
        candidates += std::string(candidates.empty() ? "" : ", ") + "--" + option.name;
      }
    }
    // No option name holds a comma, so one here means at least two candidates. "--gif-" gives
    // "--gif-delay, --gif-every-picture".
    if (candidates.find(',') != std::string::npos) {
      return "option '" + PrintableText(name) + "' is ambiguous: " + candidates;
    }
  }
  std::string message = "unknown option '" + PrintableText(name) + "'";
  const OptionName* nearest = nullptr;
  std::size_t nearestDistance = 0;
  for (const OptionName& option : kOptionNames) {
    const std::size_t distance = EditDistance(bare, option.name);
    // The strict comparison keeps the earlier row on a tie.
    if (nearest == nullptr || distance < nearestDistance) {
      nearest = &option;
      nearestDistance = distance;
    }
  }
  // Near enough: one slip of a key, or two in a longer name.
  const std::size_t nearEnough = nearest != nullptr && std::strlen(nearest->name) >= 6 ? 2 : 1;
  // "--dislpay" is one swap from "display" and gets the suggestion. For names under six letters
  // one edit is the limit, because two would turn "png" into "svg".
  if (nearest != nullptr && !bare.empty() && nearestDistance <= nearEnough) {
    message += std::string("; did you mean --") + nearest->name + "?";
  }
  return message;
}

// Reads a whole number with both limits included. Text left over ("12x"), a leading '+' or blank,
// and a number too large for int are refused. `value` may already hold an out-of-range number when
// this returns false, so callers pass a local variable.
bool ParseInteger(std::string_view text, int low, int high, int& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= low && value <= high;
}

// As ParseInteger, for decimals. The range test also refuses "inf" and "nan" where
// ReadDecimalNumber accepts them, since comparisons with NaN are false.
bool ParseNumber(std::string_view text, double low, double high, double& value) {
  if (text.empty()) return false;
  return ReadDecimalNumber(text, value) && value >= low && value <= high;
}

// Takes the value of one option into `options`; the message naming the fault, or empty.
std::string TakeValue(int id, const std::string& value, Options& options) {
  // The id must have a row in the table, as the pointer is not tested; ReadOptions passes ids that
  // getopt_long took from that table.
  const OptionName& option = *FindOption(id);
  // Options chosen by name are finished here, so the switch needs no case for them.
  if (option.take != nullptr) return option.take(value, options);
  const std::string name = std::string("--") + option.name;
  switch (id) {
    case kKeys: {
      // The script is parsed at once, so a fault in it is reported as a fault of the command line,
      // and options.keys is set only by a well-formed script.
      KeyScriptResult script = ParseKeyScript(value);
      if (!script.error.empty()) return script.error;
      options.keys = std::move(script.keys);
      return {};
    }
    case kPng:
    case kGif:
    case kSvg:
    case kSaveObject: {
      const std::string problem = OutputPathProblem(value);
      if (!problem.empty()) {
        // The kind is the option's name without its dashes, as in "cannot write png file";
        // --save-object would read badly that way and says "object".
        const std::string kind = id == kSaveObject ? "object" : name.substr(2);
        return "cannot write " + kind + " file '" + PrintablePath(value) + "': " + problem;
      }
      // A path to what standard output writes is standard output, which then takes no text.
      std::string& path = id == kPng   ? options.pngPath
                          : id == kGif ? options.gifPath
                          : id == kSvg ? options.svgPath
                                       : options.saveObjectPath;
      // Storing one spelling, "-", lets ParseOptions find two outputs bound for standard output by
      // a plain comparison.
      path = NamesStandardOutput(value) ? "-" : value;
      return {};
    }
    case kObject:
      // An empty name is refused because an empty Options::object already means the default cross.
      if (value.empty()) return "--object needs the name of an object or a file";
      options.object = value;
      return {};
    case kVideoMemory: {
      // Parsed into a local, so a number outside the limits never reaches the options. An absent
      // option leaves the field unset, which stands for the card's own size.
      int kb = 0;
      if (!ParseInteger(value, 1, Adapter::kMaxVideoMemoryKB, kb)) {
        return "--video-memory needs a whole number of kilobytes from 1 to " +
               std::to_string(Adapter::kMaxVideoMemoryKB) + ", not '" + PrintableText(value) + "'";
      }
      options.videoMemoryKB = kb;
      return {};
    }
    case kGifDelay: {
      int delay = 0;
      // 65535 is the most a GIF's 16-bit frame delay can hold.
      if (!ParseInteger(value, 1, 65535, delay)) {
        return "--gif-delay needs a whole number of centiseconds from 1 to 65535, not '" +
               PrintableText(value) + "'";
      }
      options.gifDelayCentiseconds = delay;
      return {};
    }
    case kRefresh: {
      double hz = 0;
      if (!ParseNumber(value, 0, 1000, hz)) {
        return "--refresh needs a rate in Hz from 0 to 1000, not '" + PrintableText(value) + "'";
      }
      // The field is optional because 0 is a real setting, never to wait, and must differ from no
      // --refresh at all.
      options.refreshHz = hz;
      return {};
    }
    // An id with neither a `take` function nor a case ends here without a message, and its value
    // is dropped.
    default: return {};
  }
}

// The hyperplane of --slice, 0 without a value, within the radius the objects are shown at.
std::string TakeSlice(const char* value, Options& options) {
  double w = 0;
  // "--slice=" passes an empty text rather than null and is refused. The message spells the limits
  // out, so it has to change together with kSliceReach.
  if (value != nullptr && !ParseNumber(value, -kSliceReach, kSliceReach, w)) {
    return "--slice needs the hyperplane's w from -1.732 to 1.732, not '" + PrintableText(value) +
           "'";
  }
  // Setting the field, even to 0, is what starts the program with the slice; unset means no slice.
  options.slice = w;
  return {};
}

// For --png: "option --png needs a value: --png=FILE or --png FILE". The id must have a row that
// takes a value.
std::string NeedsValue(int id) {
  const OptionName& option = *FindOption(id);
  const std::string name = std::string("--") + option.name;
  return "option " + name + " needs a value: " + name + "=" + ValueOf(option) + " or " + name +
         " " + ValueOf(option);
}

// Reads the options with getopt_long, which keeps its state in globals: it is set up afresh
// for every command line, and its own messages are kept off standard error. A fault in one
// option's value names that option in `faulty`.
std::string ReadOptions(const std::vector<std::string>& arguments, Options& options,
                        const char*& faulty) {
  // getopt_long wants writable char pointers, so the arguments are copied. `argv` points into
  // these strings, so `words` must not change once it is filled. Word 0 stands for the program's
  // name, which getopt_long skips.
  std::vector<std::string> words;
  words.reserve(arguments.size() + 1);
  words.emplace_back("veltor");
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  // argv ends with a null pointer, as main's does, and argc does not count it.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  std::vector<option> longOptions;
  // An optional value is taken only when attached with '='. In "--slice 0.5" the second word is
  // left over, ends the options and is reported as an unexpected argument.
  for (const OptionName& name : kOptionNames) {
    // --slice alone is the slice at w = 0; its value only as --slice=C.
    const int value = name.id == kSlice  ? optional_argument
                      : TakesValue(name) ? required_argument
                                         : no_argument;
    longOptions.push_back({name.name, value, nullptr, name.id});
  }
  // getopt_long finds the end of the list by this row of zeros.
  longOptions.push_back({nullptr, 0, nullptr, 0});

  optind = 0;  // a fresh start, with glibc's state for the last command line forgotten
  opterr = 0;
  // '+': the first word that is no option ends them, so that it can be named; ':': a missing
  // value is told apart from an unknown option.
  for (;;) {
    // The index of the word about to be read, noted before the call because getopt_long moves
    // optind past it. optind is still 0 before the first call, while the arguments start at 1.
    const int word = std::max(optind, 1);
    const int id = getopt_long(argc, argv.data(), "+:hV", longOptions.data(), nullptr);
    if (id == -1) break;
    const std::string current = word < argc ? words[static_cast<std::size_t>(word)] : "";
    if (id == ':') {
      // On a missing value optopt holds the option's id. Only long options take values here, so
      // the id has a row.
      faulty = FindOption(optopt)->name;
      return NeedsValue(optopt);
    }
    if (id == '?') {
      // For a long option given a value it does not take, optopt is its id; for an unknown or
      // ambiguous one it is 0. So "--dep=1" gives "option --depth takes no value", with the name
      // in full.
      const OptionName* known = FindOption(optopt);
      if (optopt != 0 && known != nullptr && current.rfind("--", 0) == 0) {
        return std::string("option --") + known->name + " takes no value";
      }
      // A lone unknown letter, as in "-x", is named by itself. A longer word such as "-png" goes
      // on to UnknownOption, which suggests --png.
      if (optopt != 0 && current.rfind("--", 0) != 0 && current.size() == 2) {
        return "unknown option '-" + PrintableText(std::string(1, static_cast<char>(optopt))) + "'";
      }
      return UnknownOption(current);
    }
    // Reading goes on after --help, so a fault later on the line is still reported. Options
    // without a value must be dealt with before the code at the end of the loop, which reads
    // optarg, null for them.
    if (id == kHelp) {
      options.help = true;
      continue;
    }
    if (id == kVersion) {
      options.version = true;
      continue;
    }
    if (id == kDepth) {
      options.depth = true;
      continue;
    }
    if (id == kSlice) {
      // optarg is null for a bare --slice, which TakeSlice accepts and the general path below does
      // not.
      std::string error = TakeSlice(optarg, options);
      if (!error.empty()) {
        faulty = FindOption(id)->name;
        return error;
      }
      continue;
    }
    if (id == kGifEveryPicture) {
      options.gifEveryPicture = true;
      continue;
    }
    if (id == kSvgPaper) {
      options.svgPaper = true;
      continue;
    }
    // A value of its own word that starts like an option is taken for the next option.
    const bool separate = optarg == argv[static_cast<std::size_t>(optind - 1)];
    // A value in its own word starts exactly where that word does, while one after '=' starts
    // inside it. So "--png --gif=a" lacks a value, but "--png=--a" names a file. One dash is let
    // through, for "--png -" and for negative numbers, which then meet the range check.
    std::string error = separate && std::string_view(optarg).rfind("--", 0) == 0
                            ? NeedsValue(id)
                            : TakeValue(id, optarg, options);
    if (!error.empty()) {
      faulty = FindOption(id)->name;
      return error;
    }
  }
  // The program takes no operands, so a word left after the options is a fault, also after "--".
  if (optind < argc) {
    return "unexpected argument '" + PrintableText(words[static_cast<std::size_t>(optind)]) + "'";
  }
  return {};
}

}  // namespace

// Reads the options first, then checks the combinations, which can be judged only once all are
// known, as they may come in either order. The first fault found is the one reported, and the
// options read up to it stay in the result.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  // Returns a copy of `parsed` with the message in it. errorOption keeps what ReadOptions put
  // there, so it stays empty for the checks on combinations below, which concern no single value.
  auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  if (std::string error = ReadOptions(arguments, options, parsed.errorOption); !error.empty()) {
    return fail(error);
  }
  if (options.display == DisplayChoice::Headless && !options.keys) {
    return fail("--display=headless needs a key script: --keys=SCRIPT");
  }
  // Keys go with --display=headless or with no --display at all; only the two interactive displays
  // contradict them.
  if (options.keys &&
      (options.display == DisplayChoice::Window || options.display == DisplayChoice::Terminal)) {
    return fail(
        "--keys runs a key script headless; it cannot go with --display=window or terminal");
  }
  // The order decides which option a message names first: --gif=- --png=- still gives "--png=- and
  // --gif=- cannot both go to standard output".
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--png", &options.pngPath},
      {"--svg", &options.svgPath},
      {"--gif", &options.gifPath},
      {"--save-object", &options.saveObjectPath}};
  std::string toStandardOutput;
  for (const auto& [name, path] : outputs) {
    if (*path != "-") continue;
    if (!toStandardOutput.empty()) {
      return fail(toStandardOutput + "=- and " + name +
                  "=- cannot both go to standard output; give one of them a file");
    }
    toStandardOutput = name;
  }
  // Only an explicit --display=terminal is caught here; Automatic passes, as the display it leads
  // to is not settled in this function.
  if (!toStandardOutput.empty() && options.display == DisplayChoice::Terminal) {
    return fail(toStandardOutput +
                "=- cannot go with --display=terminal, which shows its pictures on standard "
                "output");
  }
  return parsed;
}

namespace {

// An option's first help line: the option, then its text from the 23rd column, or on the next
// line when the option is longer.
std::string OptionLine(const std::string& option, std::string_view text) {
  constexpr std::size_t kTextColumn = 22;
  std::string line = "  " + option;
  // At least two blanks must part the option from its text, so up to 18 characters fit on the
  // line: "  --adapter=NAME" is 16 long and gets 6 blanks, while the 34 characters of --display
  // with its names push the text to the next line.
  if (line.size() + 2 > kTextColumn) {
    line += "\n";
    line.append(kTextColumn, ' ');
  } else {
    line.append(kTextColumn - line.size(), ' ');
  }
  return line.append(text).append("\n");
}

// The mark goes to the first adapter in the list, without a look at Options::adapter, so the two
// have to agree.
std::string AdapterNamesWithDefault() {
  std::string names;
  for (const auto& named : kAdapters.values) {
    names +=
        names.empty() ? std::string(named.name) + " (default)" : ", " + std::string(named.name);
  }
  return names;
}

}  // namespace

// Lines that list a choice's names are built from its table; the rest, such as the binocular
// layouts, the limits of --slice and the keys, is written out and must be kept in step by hand. In
// the raw strings line breaks and blanks are printed as they stand, so continuation lines are
// indented by OptionLine's 22 columns.
std::string UsageText() {
  return R"(Usage: veltor [OPTION]...
A viewer for objects of four-dimensional space, by default a cross of nine
hypercubes.

A value goes after '=' or as the next word (--png=FILE or --png FILE), and an
option may be shortened to any beginning that is its alone (--dis, --vid).
A FILE of - is standard output.

)" +
         OptionLine("--display=" + kDisplays.Names("|"),
                    "where the PC's screen is shown (default: headless with") +
         R"(                      --keys, else a window, else the terminal)
  --keys=SCRIPT       run headless, typing SCRIPT: each character is a key;
                      {Enter} {Esc} {Tab} {Backspace} {Space} {Up} {Down}
                      {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del}
                      {F1}..{F12} are named keys, {Alt+X} is Alt with a
                      letter, digit, - or =, {Ctrl+X} is Ctrl with a letter,
                      and {{} is a brace
  --object=NAME|FILE  the object shown: cross (default), the regular polychora
                      5-cell, tesseract, 16-cell, 24-cell, 120-cell and
                      600-cell, duoprism:P,Q (P and Q sides, 3 to 24), or a
                      file in 4OFF or the plain form (v x y z w, e i j,
                      f i j k ...); - is standard input; F4 shows the next
  --save-object=FILE  write the object shown as a 4OFF file
  --slice[=C]         start with the slice (C): the object cut by the
                      hyperplane w = C, from -1.732 to 1.732 (default 0)
  --depth             each line of the object in the bright form of its colour
                      where it lies nearer in w, the dark form where farther,
                      blended along it in the smooth look and the SVG; W
                      turns it on and off
  --png=FILE          write the last picture shown as a PNG
  --svg=FILE          write the last picture shown as an SVG of its lines
  --svg-paper         the SVG for paper: a white background, the colours
                      darkened to read on it
  --gif=FILE          record the pictures shown as an animated GIF
  --gif-delay=CS      the GIF's frame delay in centiseconds
  --gif-every-picture
                      every picture its own frame, even of 1 centisecond
                      (by default the pictures within 2 centiseconds are one
                      frame: browsers show shorter frames for longer)
)" + OptionLine("--adapter=NAME", AdapterNamesWithDefault()) +
         R"(  --video-memory=KB   the adapter's video memory in kilobytes
  --refresh=HZ        the display's refresh rate; 0 never waits
)" +
         OptionLine("--terminal-graphics=" + kTerminalGraphicsChoices.Names("|"),
                    "how the terminal shows pictures (default: kitty's") +
         R"(                      graphics or sixel where the terminal answers that it
                      has them, else braille)
)" +
         OptionLine("--look=" + kLooks.Names("|"),
                    "the window's picture: the PC's pixels (default) or smooth") +
         R"(                      lines at the screen's resolution; F2 switches
  --binocular=LAYOUT  the binocular pair (B): colours (default) over each
                      other, or side by side for free viewing: cross-eyed
                      or parallel; F3 cycles
  -h, --help          show this text
  -V, --version       show the version and the licence

Keys: 1-6 turn about the planes XW YW ZW XY XZ YZ, A S D F G H the other way;
7 8 9 0 - = turn about the planes of the scene's own axes, J K L ; ' [ the
other way; P perspective, B binocular, O axes, Z zoom, U unzoom, R reset,
M movie, Q quit; C the slice, , and . its hyperplane down and up in w, V the
rest of the object under it; W depth by w (as --depth). Other keys do nothing;
keys typed during the movie wait, up to 15, and act after it. In the window and
the terminal Backspace undoes the last key and Esc stops the movie, back to the
picture before M: both run the keys again without pacing.
Pointer: a drag up and down turns about XW (1 A), across about YW (2 S); with
Shift or the right button about XZ (5 G) and YZ (6 H). The wheel zooms.
)";
}

std::string VersionText() {
  // The leading :: picks the version text declared at global scope; plain kVersion would be
  // ambiguous with the option id of that name.
  return std::string("veltor ") + ::kVersion + R"(
Copyright (C) 2026 The VELTOR developers
License MIT: <https://opensource.org/licenses/MIT>
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
)";
}
