// What the page and the program agree on: the binocular menu's layouts are the ones --binocular
// names, and a fault of the command line names the option it lies in, which the page's link to
// start afresh leaves out.
#include "frontends/web/page_contract.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/options.h"

TEST(PageContract, TheMenusLayoutsAreTheOnesBinocularNames) {
  const auto layoutOf = [](BinocularOption option) {
    switch (option) {
      case BinocularOption::CrossEyed: return BinocularLayout::CrossEyed;
      case BinocularOption::Parallel: return BinocularLayout::Parallel;
      case BinocularOption::Colours: break;
    }
    return BinocularLayout::Colours;
  };
  std::set<BinocularLayout> seen;
  for (const PageLayout& entry : kPageLayouts) {
    const ParsedOptions parsed = ParseOptions({std::string("--binocular=") + entry.name});
    ASSERT_EQ(parsed.error, "") << entry.name;
    EXPECT_EQ(layoutOf(parsed.options.binocular), entry.layout) << entry.name;
    seen.insert(entry.layout);
  }
  EXPECT_EQ(seen.size(), kPageLayouts.size());
  EXPECT_EQ(kPageLayouts[0].layout, BinocularLayout::Colours);  // the menu's first, the default
}

TEST(PageContract, AFaultNamesTheOptionItLiesIn) {
  struct Case {
    std::vector<std::string> arguments;
    std::string option;
  };
  const Case cases[] = {
      {{"--adapter=xga"}, "adapter"},
      {{"--adapter=ega", "--video-memory=lots"}, "video-memory"},
      {{"--video-memory=0", "--adapter=ega"}, "video-memory"},
      {{"--binocular=crossed"}, "binocular"},
      {{"--adapter="}, "adapter"},
      {{"--adapter"}, "adapter"},                          // no value
      {{"--adapter", "--binocular=parallel"}, "adapter"},  // the next option taken for none
      {{"--look=shiny"}, "look"},
      {{"--keys={Nope}"}, "keys"},
      {{"--frobnicate"}, ""},  // no option of ours
      {{"--help=yes"}, ""},    // an option that takes no value: no value at fault
      {{"stray"}, ""},
      {{"--display=headless"}, ""},  // options that do not go together
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = ParseOptions(c.arguments);
    EXPECT_NE(parsed.error, "") << c.arguments.front();
    EXPECT_EQ(parsed.errorOption, c.option) << c.arguments.front() << ": " << parsed.error;
  }
  const ParsedOptions good = ParseOptions({"--adapter=cga", "--binocular=parallel"});
  EXPECT_EQ(good.error, "");
  EXPECT_EQ(good.errorOption, "");
}
