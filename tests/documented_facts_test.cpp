// What the page, the manual, the README and --help say of the choices, the cards and the keys,
// held against the program's one description of each: a choice's names, a card's name and video
// memory, the table of the keys' meanings. Whatever of them is written by hand fails here when it
// drifts from the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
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

// The text between the first `begin` and the next `end` after it; empty when there is none.
std::string Between(const std::string& text, const std::string& begin, const std::string& end) {
  const std::size_t from = text.find(begin);
  if (from == std::string::npos) return {};
  const std::size_t start = from + begin.size();
  const std::size_t to = text.find(end, start);
  return to == std::string::npos ? std::string() : text.substr(start, to - start);
}

// Every text between a `begin` and the next `end`, in order.
std::vector<std::string> AllBetween(const std::string& text, const std::string& begin,
                                    const std::string& end) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(begin); at != std::string::npos; at = text.find(begin, at)) {
    const std::size_t start = at + begin.size();
    const std::size_t to = text.find(end, start);
    if (to == std::string::npos) break;
    found.push_back(text.substr(start, to - start));
    at = to + end.size();
  }
  return found;
}

// The text with every run of blanks, tabs and line ends made one space.
std::string OneLine(const std::string& text) {
  std::string line;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\n';
    if (!blank) {
      line += c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  return line;
}

std::string WithoutAny(std::string text, const std::string& characters) {
  std::erase_if(text, [&](char c) { return characters.find(c) != std::string::npos; });
  return text;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::stringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A sentence of video memory such as "VGA and EGA 256 KB, MCGA 64, monochrome 4" as each card's
// title and its kilobytes.
std::map<std::string, int> MemoryOf(const std::string& sentence) {
  std::map<std::string, int> memory;
  std::stringstream groups(sentence);
  for (std::string group; std::getline(groups, group, ',');) {
    std::vector<std::string> words = Words(group);
    if (!words.empty() && words.back() == "KB") words.pop_back();
    EXPECT_GE(words.size(), 2u) << "'" << group << "'";
    if (words.size() < 2) continue;
    const int kb = std::stoi(words.back());
    words.pop_back();
    std::string title;
    for (const std::string& word : words) {
      if (word != "and") {
        title += (title.empty() ? "" : " ") + word;
        continue;
      }
      memory[title] = kb;
      title.clear();
    }
    memory[title] = kb;
  }
  return memory;
}

// The first cells of a Markdown table's rows, the header's rule left out.
std::vector<std::string> FirstCells(const std::string& table) {
  std::vector<std::string> cells;
  std::stringstream rows(table);
  for (std::string row; std::getline(rows, row);) {
    const std::string cell = Between(row, "| ", " |");
    if (cell != "---") cells.push_back(cell);
  }
  return cells;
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
    const bool range = word.size() == 3 && std::isdigit(static_cast<unsigned char>(word[0])) &&
                       word[1] == '-' && std::isdigit(static_cast<unsigned char>(word[2]));
    if (range) {
      for (char key = word[0]; key <= word[2]; ++key) words.insert({key});
    } else {
      words.insert(word);
    }
  }
  return words;
}

}  // namespace

TEST(DocumentedChoices, ThePagesMenusHoldTheChoicesNames) {
  const std::string page = ReadWholeFile(kSource + "/src/frontends/web/index.html");
  const std::string adapterMenu = Between(page, "<select id=\"adapter\">", "</select>");
  EXPECT_EQ(AllBetween(adapterMenu, "<option>", "</option>"), CardNames());
  const std::string layoutMenu = Between(page, "<select id=\"binocular\"", "</select>");
  std::vector<std::string> layouts;
  for (const auto& named : kBinocularLayouts.values) layouts.emplace_back(named.name);
  EXPECT_EQ(AllBetween(layoutMenu, "<option value=\"", "\""), layouts);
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
    EXPECT_EQ(WithoutAny(Between(manual, "\n*--" + option + "*=", "\n"), "*_"), names);
    std::string readmeNames = Between(readme, "\n| `--" + option + "=", "`");
    std::erase(readmeNames, '\\');
    EXPECT_EQ(readmeNames, names);
  }
}

TEST(DocumentedCards, TheManualAndTheReadmeNameEachCardAndItsVideoMemory) {
  const std::string manual = Manual(), readme = Readme();
  const std::string manualAdapters = Between(manual, "\n*--adapter*=_NAME_\n", "\n\n");
  EXPECT_EQ(AllBetween(manualAdapters, "*", "*"), CardNames());
  const std::string readmeAdapters = Between(readme, "\n| `--adapter=NAME` |", "\n");
  EXPECT_EQ(AllBetween(readmeAdapters, "`", "`"), CardNames());
  EXPECT_EQ(MemoryOf(Between(OneLine(manual), "Without it each card has its own: ", ".")),
            CardMemory());
  EXPECT_EQ(MemoryOf(Between(OneLine(readme), "Video memory as on the real cards: ", " (")),
            CardMemory());
}

TEST(DocumentedKeys, HelpAndTheReadmeNameEveryKeyOfTheProgram) {
  const std::vector<std::string> keys = ProgramKeys();
  // The 32 of the PC program, the slice's C , . V, and W of depth by w.
  EXPECT_EQ(keys.size(), 37u);
  const std::set<std::string> helpWords =
      KeyWords(Between(OneLine(UsageText()), "Keys: ", " Other keys do nothing"));
  std::string readmeKeys;
  for (const std::string& cell : FirstCells(Between(Readme(), "\n| Key | Action |\n", "\n\n"))) {
    readmeKeys += cell + " ";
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
    std::stringstream places(row.where);
    for (std::string place; std::getline(places, place, ',');) {
      if (row.kind == "key" && place == "window") window.insert(row.keys);
    }
  }
  const std::vector<std::string> rows =
      FirstCells(Between(Readme(), "\n| Window key | Action |\n", "\n\n"));
  EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), window);
}
