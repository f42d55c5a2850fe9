// What the page and the program agree on: a fault of the command line names the option it lies
// in, which the page's link to start afresh leaves out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"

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
    EXPECT_EQ(std::string(parsed.errorOption), c.option)
        << c.arguments.front() << ": " << parsed.error;
  }
  const ParsedOptions good = ParseOptions({"--adapter=cga", "--binocular=parallel"});
  EXPECT_EQ(good.error, "");
  EXPECT_STREQ(good.errorOption, "");
}
