// What the terminal can show, asked of fake terminals on a pseudo-terminal that answer as xterm
// -ti vt340, kitty, plain xterm, tmux with and without passthrough, and a terminal that says
// nothing; and the choice made of the answers.
#include "frontends/terminal/terminal_graphics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_keys.h"
#include "support/fake_terminal.h"

namespace {

using namespace std::chrono_literals;

struct AskCase {
  FakeAnswers answers;
  bool insideTmux;
  TerminalGraphics chosen;
  int cellWidth, cellHeight;
};

TEST(TerminalGraphicsTest, FakeTerminalsGetWhatTheyCanShow) {
  FakeAnswers vt340 = Vt340();
  FakeAnswers kitty = Kitty();
  const FakeAnswers tmuxAttributes{"", "", "", "", "", "", "\x1b[?1;2c"};
  FakeAnswers tmuxWithPassthrough = tmuxAttributes;
  tmuxWithPassthrough.name = "tmux with passthrough in xterm -ti vt340";
  tmuxWithPassthrough.tmux = true;
  tmuxWithPassthrough.passthrough = true;
  tmuxWithPassthrough.outside = &vt340;
  FakeAnswers tmuxWithoutPassthrough = tmuxWithPassthrough;
  tmuxWithoutPassthrough.name = "tmux without passthrough in xterm -ti vt340";
  tmuxWithoutPassthrough.passthrough = false;
  FakeAnswers tmuxInKitty = tmuxWithPassthrough;
  tmuxInKitty.name = "tmux with passthrough in kitty";
  tmuxInKitty.outside = &kitty;
  FakeAnswers tmuxAlone = tmuxAttributes;
  tmuxAlone.name = "tmux, not told it is asked through";

  const AskCase cases[] = {
      {vt340, false, TerminalGraphics::Sixel, 6, 13},
      {kitty, false, TerminalGraphics::Kitty, 10, 20},
      {PlainXterm(), false, TerminalGraphics::Braille, 6, 13},
      {tmuxWithPassthrough, true, TerminalGraphics::Sixel, 6, 13},
      {tmuxInKitty, true, TerminalGraphics::Kitty, 10, 20},
      {tmuxWithoutPassthrough, true, TerminalGraphics::Braille, 0, 0},
      {tmuxAlone, false, TerminalGraphics::Braille, 0, 0},
  };
  for (const AskCase& c : cases) {
    SCOPED_TRACE(c.answers.name);
    FakeTerminal terminal(c.answers, 5ms);
    std::string typed;
    const auto start = std::chrono::steady_clock::now();
    const TerminalAbilities abilities =
        AskTerminal(terminal.Program(), terminal.Program(), c.insideTmux, 1000ms, typed);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(ChooseTerminalGraphics(TerminalGraphicsChoice::Automatic, abilities), c.chosen);
    EXPECT_EQ(abilities.cellWidth, c.cellWidth);
    EXPECT_EQ(abilities.cellHeight, c.cellHeight);
    EXPECT_GE(abilities.deviceAttributes, 1);
    // Every answer came, so nothing waited out the patience; except inside tmux without its
    // passthrough, where the outer terminal's device attributes never come.
    if (c.answers.passthrough || !c.insideTmux) {
      EXPECT_LT(took, 900ms);
    }

    // Nothing the terminal sent is a key.
    TerminalKeyDecoder decoder;
    int inputs = 0;
    for (const char byte : typed) inputs += decoder.Feed(static_cast<std::uint8_t>(byte)).count;
    inputs += decoder.Expire().count;
    EXPECT_EQ(inputs, 0) << "keys in the replies";
    terminal.Stop();
    if (c.insideTmux) {
      // Inside tmux every query but the last goes through the passthrough.
      EXPECT_TRUE(terminal.Received().starts_with("\x1bPtmux;\x1b\x1b_Gi=31"));
      EXPECT_TRUE(terminal.Received().ends_with("\x1b\\\x1b[c"));
    }
  }
}

TEST(TerminalGraphicsTest, ASilentTerminalGetsBrailleAfterAShortWait) {
  FakeAnswers silent{"silent", "", "", "", "", "", ""};
  FakeTerminal terminal(silent, 0ms);
  std::string typed;
  const auto start = std::chrono::steady_clock::now();
  const TerminalAbilities abilities =
      AskTerminal(terminal.Program(), terminal.Program(), false, 200ms, typed);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(abilities.deviceAttributes, 0);
  EXPECT_EQ(ChooseTerminalGraphics(TerminalGraphicsChoice::Automatic, abilities),
            TerminalGraphics::Braille);
  EXPECT_GE(took, 190ms);
  // The wait ends at the patience, not long after (a guard against a hang, not a measure).
  EXPECT_LT(took, 2000ms);
}

TEST(TerminalGraphicsTest, KeysTypedWhileTheTerminalIsAskedAreKeysAndTheRepliesAreNot) {
  // The user typed q before the first reply and 1 with the last.
  FakeAnswers vt340 = Vt340();
  vt340.kitty = "q";
  vt340.deviceAttributes = kVt340Attributes + "1";
  FakeTerminal terminal(vt340, 20ms);
  std::string typed;
  const TerminalAbilities abilities =
      AskTerminal(terminal.Program(), terminal.Program(), false, 2000ms, typed);
  EXPECT_TRUE(abilities.sixel);
  EXPECT_EQ(abilities.colourRegisters, 16);
  TerminalKeyDecoder decoder;
  std::string keys;
  for (const char byte : typed) {
    const DecodedInputs inputs = decoder.Feed(static_cast<std::uint8_t>(byte));
    for (int i = 0; i < inputs.count; ++i) {
      keys += static_cast<char>(inputs.inputs[static_cast<std::size_t>(i)].key.code);
    }
  }
  EXPECT_EQ(keys, "q1");
}

TEST(TerminalGraphicsTest, RepliesAreReadWhereverTheyStandAndTheChoiceFollowsThem) {
  struct ReplyCase {
    const char* terminal;
    std::string bytes;
    TerminalGraphics automatic;
    int registers, largestWidth, largestHeight;
  };
  const ReplyCase cases[] = {
      {"xterm -ti vt340", "\x1b[?1;0;16S\x1b[?2;0;1000;1000S" + kVt340Attributes,
       TerminalGraphics::Sixel, 16, 1000, 1000},
      {"mlterm", "\x1b[?63;1;2;3;4;7;29c", TerminalGraphics::Sixel, 0, 0, 0},
      {"kitty, keys between", "a\x1b_Gi=31;OK\x1b\\b\x1b[?62;c", TerminalGraphics::Kitty, 0, 0, 0},
      {"kitty refuses", "\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\\x1b[?62;c", TerminalGraphics::Braille, 0,
       0, 0},
      {"another picture's OK", "\x1b_Gi=7;OK\x1b\\\x1b[?62;c", TerminalGraphics::Braille, 0, 0, 0},
      {"too few registers", "\x1b[?1;0;2S\x1b[?63;4c", TerminalGraphics::Braille, 2, 0, 0},
      {"registers refused", "\x1b[?1;3;0S\x1b[?62;1c", TerminalGraphics::Braille, 0, 0, 0},
      {"a 4 that is the first number", "\x1b[?4;1c", TerminalGraphics::Braille, 0, 0, 0},
      {"a key sequence", "\x1b[1;4S\x1b[4~\x1b[?6c", TerminalGraphics::Braille, 0, 0, 0},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.terminal);
    TerminalReplyReader reader;
    for (const char byte : c.bytes) reader.Feed(static_cast<std::uint8_t>(byte));
    const TerminalAbilities& abilities = reader.Abilities();
    EXPECT_EQ(ChooseTerminalGraphics(TerminalGraphicsChoice::Automatic, abilities), c.automatic);
    EXPECT_EQ(abilities.colourRegisters, c.registers);
    EXPECT_EQ(abilities.largestWidth, c.largestWidth);
    EXPECT_EQ(abilities.largestHeight, c.largestHeight);
    // The command line's choice stands whatever the terminal said.
    EXPECT_EQ(ChooseTerminalGraphics(TerminalGraphicsChoice::Braille, abilities),
              TerminalGraphics::Braille);
    EXPECT_EQ(ChooseTerminalGraphics(TerminalGraphicsChoice::Sixel, abilities),
              TerminalGraphics::Sixel);
    EXPECT_EQ(ChooseTerminalGraphics(TerminalGraphicsChoice::Kitty, abilities),
              TerminalGraphics::Kitty);
  }
}

}  // namespace

// xterm's largest sixel picture follows its window: after a resize it is asked again, and its
// reply is read from among keys and other replies.
TEST(TerminalGraphicsTest, TheLargestPictureIsAskedAgainAndItsNewSizeRead) {
  TerminalAbilities told;
  told.largestWidth = 600;
  told.largestHeight = 442;
  EXPECT_EQ(LargestPictureWatch(told, false).Query(), "\x1b[?2;1;0S");
  EXPECT_EQ(LargestPictureWatch(told, true).Query(), "\x1bPtmux;\x1b\x1b[?2;1;0S\x1b\\");
  // A terminal that told none is not asked, and nothing it sends is a new size.
  LargestPictureWatch none(TerminalAbilities{}, false);
  EXPECT_EQ(none.Query(), "");
  for (const char byte : std::string("\x1b[?2;0;1000;696S")) {
    EXPECT_FALSE(none.Feed(static_cast<std::uint8_t>(byte)));
  }

  struct Reply {
    std::string bytes;
    int width, height;  // the largest picture told at the reply's last byte, or 0
  };
  const Reply replies[] = {
      {"\x1b[?2;0;1000;696S", 1000, 696},
      {"q\x1b[A\x1b[?2;0;1000;696S", 1000, 696},                        // the same again
      {"\x1b[?1;0;16S\x1b[?2;3;0S\x1b[?63;4c\x1b[2;0;800;600S", 0, 0},  // none of the largest
      {"1\x1b[?2;0;800;600S2", 800, 600},
  };
  LargestPictureWatch watch(told, false);
  for (const Reply& reply : replies) {
    SCOPED_TRACE(reply.bytes);
    int at = -1;
    for (std::size_t i = 0; i < reply.bytes.size(); ++i) {
      if (watch.Feed(static_cast<std::uint8_t>(reply.bytes[i]))) at = static_cast<int>(i);
    }
    if (reply.width == 0) {
      EXPECT_EQ(at, -1);
    } else {
      EXPECT_EQ(reply.bytes[static_cast<std::size_t>(at)], 'S');
      EXPECT_EQ(watch.Width(), reply.width);
      EXPECT_EQ(watch.Height(), reply.height);
    }
  }
}
