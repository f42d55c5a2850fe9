// What the page, the manual, the README and --help say of the choices, the cards and the keys,
// held against the program's one description of each: a choice's names, a card's name and video
// memory, the table of the keys' meanings. Whatever of them is written by hand fails here when it
// drifts from the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "choices/adapter.h"
#include "choices/binocular_layout.h"
#include "choices/display.h"
#include "choices/look.h"
#include "choices/terminal_graphics.h"
#include "cli/options.h"
#include "pc/card.h"
#include "support/test_files.h"

namespace {

const std::string kSource = VELTOR_SOURCE_DIR;

std::string Manual() { return ReadWholeFile(kSource + "/packaging/veltor.1.scd"); }
std::string Readme() { return ReadWholeFile(kSource + "/README.md"); }

std::vector<std::string> CardNames() {
  std::vector<std::string> names;
  for (const CardDescription& card : kCardDescriptions) names.emplace_back(card.name);
  return names;
}

// Every match of the first group of `pattern` in `text`, in order.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex expression(pattern);
  for (auto at = std::sregex_iterator(text.begin(), text.end(), expression);
       at != std::sregex_iterator(); ++at) {
    found.push_back((*at)[1]);
  }
  return found;
}

// The first match of the first group of `pattern`, or empty.
std::string Match(const std::string& text, const std::string& pattern) {
  const std::vector<std::string> found = Matches(text, pattern);
  return found.empty() ? std::string() : found.front();
}

// The text with every run of blanks, tabs and line ends made one space.
std::string OneLine(const std::string& text) {
  return std::regex_replace(text, std::regex("[ \t\n]+"), " ");
}

// A sentence of video memory such as "VGA and EGA 256 KB, MCGA 64, monochrome 4" as each card's
// title and its kilobytes.
std::map<std::string, int> MemoryOf(const std::string& sentence) {
  std::map<std::string, int> memory;
  std::stringstream groups(sentence);
  std::string group;
  while (std::getline(groups, group, ',')) {
    std::smatch parts;
    EXPECT_TRUE(std::regex_match(group, parts, std::regex(" *(.+) ([0-9]+)( KB)? *")))
        << "'" << group << "'";
    if (parts.empty()) continue;
    const std::string titles = parts[1];
    const int kb = std::stoi(parts[2]);
    std::size_t from = 0;
    for (std::size_t at; (at = titles.find(" and ", from)) != std::string::npos; from = at + 5) {
      memory[titles.substr(from, at - from)] = kb;
    }
    memory[titles.substr(from)] = kb;
  }
  return memory;
}

std::map<std::string, int> CardMemory() {
  std::map<std::string, int> memory;
  for (const CardDescription& card : kCardDescriptions) {
    memory[std::string(card.title)] = card.videoMemoryKB;
  }
  return memory;
}

struct KeyMeaning {
  std::string kind, where, keys, meaning;
};

std::vector<KeyMeaning> KeyMeanings() {
  std::vector<KeyMeaning> rows;
  std::stringstream lines(ReadWholeFile(kSource + "/src/choices/key_meanings.tsv"));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line);
    KeyMeaning row;
    std::getline(fields, row.kind, '\t');
    std::getline(fields, row.where, '\t');
    std::getline(fields, row.keys, '\t');
    std::getline(fields, row.meaning, '\t');
    EXPECT_FALSE(row.meaning.empty()) << line;
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> ProgramKeys() {
  std::vector<std::string> keys;
  for (const KeyMeaning& row : KeyMeanings()) {
    if (row.where == "program") keys.push_back(row.keys);
  }
  return keys;
}

// The words of a text, each a key where it is one: punctuation after a word is dropped, and
// "1-6" stands for 1 to 6.
std::set<std::string> KeyWords(const std::string& text) {
  std::set<std::string> words;
  std::stringstream in(text);
  for (std::string word; in >> word;) {
    if (word.size() > 1 && std::string(",;.").find(word.back()) != std::string::npos) {
      word.pop_back();
    }
    const std::smatch range = [&] {
      std::smatch m;
      std::regex_match(word, m, std::regex("([0-9])-([0-9])"));
      return m;
    }();
    if (!range.empty()) {
      for (char key = range.str(1)[0]; key <= range.str(2)[0]; ++key) words.insert({key});
    } else {
      words.insert(word);
    }
  }
  return words;
}

}  // namespace

TEST(DocumentedChoices, ThePagesMenusHoldTheChoicesNames) {
  const std::string page = ReadWholeFile(kSource + "/src/frontends/web/index.html");
  const std::string adapterMenu = Match(page, "<select id=\"adapter\">([^]*?)</select>");
  EXPECT_EQ(Matches(adapterMenu, "<option>([^<]*)</option>"), CardNames());
  const std::string layoutMenu = Match(page, "<select id=\"binocular\"[^>]*>([^]*?)</select>");
  std::vector<std::string> layouts;
  for (const auto& named : kBinocularLayouts.values) layouts.emplace_back(named.name);
  EXPECT_EQ(Matches(layoutMenu, "<option value=\"([^\"]*)\""), layouts);
}

TEST(DocumentedChoices, TheManualAndTheReadmeSpellEachChoiceAsTheProgramTakesIt) {
  const std::pair<std::string, std::string> choices[] = {
      {"display", kDisplays.Names("|")},
      {"terminal-graphics", kTerminalGraphicsChoices.Names("|")},
      {"look", kLooks.Names("|")},
      {"binocular", kBinocularLayouts.Names("|")},
  };
  const std::string manual = Manual(), readme = Readme();
  for (const auto& [option, names] : choices) {
    SCOPED_TRACE(option);
    // *--look*=*pc*|*smooth* in the manual's OPTIONS, `--look=pc\|smooth` in the README's table.
    const std::string manualLine = Match(manual, "\n(\\*--" + option + "\\*=[^\n]*)\n");
    EXPECT_EQ(std::regex_replace(manualLine, std::regex("[*_]"), ""), "--" + option + "=" + names);
    const std::string readmeCell = Match(readme, "\n\\| `(--" + option + "=[^`]*)` \\|");
    EXPECT_EQ(std::regex_replace(readmeCell, std::regex("\\\\\\|"), "|"),
              "--" + option + "=" + names);
  }
}

TEST(DocumentedCards, TheManualAndTheReadmeNameEachCardAndItsVideoMemory) {
  const std::string manual = Manual(), readme = Readme();
  const std::string manualAdapters = Match(manual, "\n\\*--adapter\\*=_NAME_\n([^]*?)\n\n");
  EXPECT_EQ(Matches(manualAdapters, "\\*([a-z]+)\\*"), CardNames());
  const std::string readmeAdapters = Match(readme, "\n\\| `--adapter=NAME` \\|([^\n]*)\n");
  EXPECT_EQ(Matches(readmeAdapters, "`([a-z]+)`"), CardNames());
  EXPECT_EQ(MemoryOf(Match(OneLine(manual), "Without it each card has its own: ([^.]*)\\.")),
            CardMemory());
  EXPECT_EQ(MemoryOf(Match(OneLine(readme), "Video memory as on the real cards: ([^(]*) \\(")),
            CardMemory());
}

TEST(DocumentedKeys, HelpAndTheReadmeNameEveryKeyOfTheProgram) {
  const std::vector<std::string> keys = ProgramKeys();
  EXPECT_EQ(keys.size(), 32u);
  const std::string help = UsageText();
  const std::set<std::string> helpWords =
      KeyWords(Match(OneLine(help), "Keys: (.*) Other keys do nothing"));
  const std::string readme = Readme();
  std::string readmeKeys;
  for (const std::string& row :
       Matches(Match(readme, "\n\\| Key \\| Action \\|\n([^]*?)\n\n"), "\\| ([^|]+) \\|")) {
    readmeKeys += row + " ";
  }
  const std::set<std::string> readmeWords = KeyWords(readmeKeys);
  for (const std::string& key : keys) {
    EXPECT_TRUE(helpWords.count(key)) << "--help does not name the key " << key;
    EXPECT_TRUE(readmeWords.count(key)) << "the README's table of keys does not name " << key;
  }
}

TEST(DocumentedKeys, TheReadmesWindowKeysAreTheWindowsOwn) {
  std::set<std::string> window;
  for (const KeyMeaning& row : KeyMeanings()) {
    if (row.kind == "key" && std::regex_search(row.where, std::regex("(^|,)window(,|$)"))) {
      window.insert(row.keys);
    }
  }
  const std::string table = Match(Readme(), "\n\\| Window key \\| Action \\|\n([^]*?)\n\n");
  const std::vector<std::string> rows = Matches(table, "\n\\| ([^|]+) \\|");
  EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), window);
}
