// The terminal key decoder: the bytes terminals send, and the keys the PC keyboard gets.
#include "frontends/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both helpers build the expected side of a comparison. Printable tells their results apart by the
// key's code: K('q') prints as <113>, while X(16), whose code is zero, prints as <0,16>.
TerminalInput K(std::uint8_t code) { return {TerminalInputKind::Key, CharacterKey(code)}; }
TerminalInput X(std::uint8_t scanCode) { return {TerminalInputKind::Key, ExtendedKey(scanCode)}; }
// These three kinds carry an empty key, so tests must look at the kind before the key.
const TerminalInput kInterrupt{TerminalInputKind::Interrupt, {}};
const TerminalInput kSuspend{TerminalInputKind::Suspend, {}};
const TerminalInput kEndOfInput{TerminalInputKind::EndOfInput, {}};

// Feeds the bytes one by one, then lets any waiting Esc expire as a pause would.
std::vector<TerminalInput> Decode(const std::string& bytes, bool pauseAfter = true) {
  // A fresh decoder for each call keeps a sequence left unfinished by one case out of the next.
  TerminalKeyDecoder decoder;
  std::vector<TerminalInput> inputs;
  // One byte can yield several inputs: for Esc and then a semicolon, the Esc yields nothing and
  // the semicolon yields both keys. Only the first count entries of the array are results.
  auto take = [&inputs](const DecodedInputs& decoded) {
    for (int i = 0; i < decoded.count; ++i)
      inputs.push_back(decoded.inputs[static_cast<std::size_t>(i)]);
  };
  // Plain char may be signed, so a byte such as 0xc3 would be negative; the cast brings it back to
  // 0 to 255.
  for (char byte : bytes) take(decoder.Feed(static_cast<std::uint8_t>(byte)));
  // Without this step a lone Esc would decode to nothing, because Feed holds it back until the
  // next byte or a pause.
  if (pauseAfter) take(decoder.Expire());
  return inputs;
}

// Comparing text checks the order and number of inputs at once and makes a failure readable. Only
// what is printed is compared: the scan code of a character key is left out, so tests that need
// the whole input compare it directly.
std::string Printable(const std::vector<TerminalInput>& inputs) {
  std::string text;
  for (const TerminalInput& input : inputs) {
    // Pointer reports must be taken out first, since the next branch would print anything that is
    // not a key as a bare signal.
    if (input.kind == TerminalInputKind::Pointer) {
      const PointerReport& p = input.pointer;
      text += "<pointer " + std::to_string(static_cast<int>(p.action)) + " button " +
              std::to_string(p.button) + " modifiers " + std::to_string(p.modifiers) + " notches " +
              std::to_string(p.notches) + " at " + std::to_string(p.column) + "," +
              std::to_string(p.row) + ">";
    } else if (input.kind != TerminalInputKind::Key) {
      text += "<signal " + std::to_string(static_cast<int>(input.kind)) + ">";
    } else if (input.key.code == 0) {
      // A zero code means that the scan code alone names the key: Ctrl-@ comes out as <0,3>.
      text += "<0," + std::to_string(input.key.scan) + ">";
    } else {
      text += "<" + std::to_string(input.key.code) + ">";
    }
  }
  return text;
}

// The first field is only the label shown on failure. The bytes are a std::string because input
// may hold a NUL, which a plain literal would end at; the Ctrl-@ case therefore builds its string
// by length.
struct KeyCase {
  const char* terminal;
  std::string bytes;
  std::vector<TerminalInput> inputs;
};

TEST(TerminalKeysTest, DecodesWhatTerminalsSend) {
  using namespace scan;
  // Some literals are split because a hex escape takes in every hex digit after it: Esc followed
  // directly by 1 in one literal would be read as a single, too large escape. In the expected
  // lists, Alt with q or Q gives the same X(16), and a modifier inside a sequence is ignored, so
  // ESC [ 1 ; 5 A is plain Up. ESC O gives X(24) only through the final pause, since until then it
  // may still become a key such as ESC O P, which is F1.
  const std::vector<KeyCase> cases = {
      {"letters and digits as they are", "qQ1[", {K('q'), K('Q'), K('1'), K('[')}},
      {"Enter", "\r", {K(13)}},
      {"Enter as a line feed", "\n", {K(13)}},
      {"Backspace as DEL", "\x7f", {K(8)}},
      {"Backspace as BS", "\x08", {K(8)}},
      {"Tab", "\t", {K(9)}},
      {"a lone Esc", "\x1b", {K(27)}},
      {"Alt with a letter or digit arrives as Esc and the key",
       "\x1bq\x1bQ\x1bm\x1b"
       "1\x1b"
       "0\x1b-",
       {X(16), X(16), X(50), X(120), X(129), X(130)}},
      {"Alt with Shift and O, which also begins a key's sequence", "\x1bO", {X(24)}},
      {"Esc, then a key Alt gives nothing for", "\x1b;\x1b ", {K(27), K(';'), K(27), K(' ')}},
      {"two Escs", "\x1b\x1b", {K(27), K(27)}},
      {"Ctrl-C, Ctrl-Z, Ctrl-D", "\x03\x1a\x04", {kInterrupt, kSuspend, kEndOfInput}},
      {"Ctrl-@ as the PC gives it", std::string(1, '\0'), {X(3)}},
      {"xterm cursor keys", "\x1b[A\x1b[B\x1b[C\x1b[D", {X(kUp), X(kDown), X(kRight), X(kLeft)}},
      {"cursor keys in application mode",
       "\x1bOA\x1bOB\x1bOC\x1bOD",
       {X(kUp), X(kDown), X(kRight), X(kLeft)}},
      {"xterm Home and End", "\x1b[H\x1b[F\x1bOH\x1bOF", {X(kHome), X(kEnd), X(kHome), X(kEnd)}},
      {"VT220, tmux and Linux editing keys",
       "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
       {X(kHome), X(kIns), X(kDel), X(kEnd), X(kPgUp), X(kPgDn)}},
      {"rxvt Home and End", "\x1b[7~\x1b[8~", {X(kHome), X(kEnd)}},
      {"xterm F1 to F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {X(59), X(60), X(61), X(62)}},
      {"VT220 and rxvt F1 to F5",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {X(59), X(60), X(61), X(62), X(63)}},
      {"F6 to F12",
       "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {X(64), X(65), X(66), X(67), X(68), X(kF11), X(kF12)}},
      {"Linux console F1 to F5",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {X(59), X(60), X(61), X(62), X(63)}},
      {"keys with modifiers are the keys",
       "\x1b[1;5A\x1b[1;2P\x1b[3;5~\x1b[5^\x1b[2$\x1bO2Q",
       {X(kUp), X(kF1), X(kDel), X(kPgUp), X(kIns), X(60)}},
      {"sequences of no key are dropped", "\x1b[Z\x1b[E\x1b[99~\x1b[201~x", {K('x')}},
      {"other non-ASCII input is no command",
       "\xc3\xa9\xe2\xa0\x81\x9b"
       "a",
       {K('a')}},
      {"a control key cuts a sequence short", "\x1b[1\r", {K(13)}},
      {"keypad Enter", "\x1bOM", {K(13)}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Printable(Decode(c.bytes)), Printable(c.inputs)) << c.terminal;
  }
}

// What terminals answer to the questions asked at start, between keys typed meanwhile: none of
// it is a key.
TEST(TerminalKeysTest, TheTerminalsRepliesAreNeverKeys) {
  using namespace scan;
  // A key right after a reply shows that the decoder stopped at the reply's last byte: in the
  // register case the final 1 must survive although the reply itself is full of digits. A kitty
  // string ends at ESC backslash or BEL, but Ctrl-C inside it acts at once and the following m is
  // a key again. ESC _ with nothing after it is given back as two keys at the pause.
  const std::vector<KeyCase> cases = {
      {"xterm -ti vt340's device attributes",
       "a\x1b[?63;1;2;3;4;6;8;9;15;16;22;29cb",
       {K('a'), K('b')}},
      {"tmux's device attributes", "\x1b[?1;2cq", {K('q')}},
      {"secondary device attributes", "\x1b[>41;378;0cq", {K('q')}},
      // ESC [ 1 ; ... S would otherwise be F4 with a modifier.
      {"the number of colour registers", "\x1b[?1;0;256S1", {K('1')}},
      {"the largest sixel picture", "\x1b[?2;0;1000;1000S", {}},
      {"a graphics attribute refused", "\x1b[?2;3;0S", {}},
      {"the window in pixels and a cell in pixels", "\x1b[4;350;640t\x1b[6;15;8tz", {K('z')}},
      {"kitty's answer", "\x1b_Gi=31;OK\x1b\\x", {K('x')}},
      {"kitty's refusal", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\p", {K('p')}},
      {"a string ended by BEL", "\x1b_Gi=31;OK\x07m", {K('m')}},
      {"a control key cuts a string short", "\x1b_Gi=31\x03m", {kInterrupt, K('m')}},
      {"an Esc in a string begins a key", "\x1b_Gi\x1b[A", {X(kUp)}},
      {"Esc and _ alone", "\x1b_", {K(27), K('_')}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Printable(Decode(c.bytes)), Printable(c.inputs)) << c.terminal;
  }
}

// Pasted text (bracketed paste, which the front end turns on) is no keys: a pasted passage of the
// README would turn the scene, start the movie and quit.
TEST(TerminalKeysTest, APasteIsDroppedWhole) {
  using namespace scan;
  // Only the exact end mark closes a paste: 201;5 and 202 do not, and the q after each is still
  // dropped. A partial mark is abandoned when a new Esc arrives, so ESC [ 201, ESC [ 20 and then
  // the whole mark still end it, and the Down key that follows counts. Ctrl-C inside a paste is
  // dropped too, not turned into an interrupt.
  const std::vector<KeyCase> cases = {
      {"a passage pasted between keys",
       "1\x1b[200~Press M for the movie, Q to quit.\r\n\x1b[201~2",
       {K('1'), K('2')}},
      {"control keys, escape sequences and mouse reports in a paste",
       "\x1b[200~\x03\x04\x1a\x1b\x1bq\x1b[A\x1b[<0;1;1M\x1b[201\x1b[20\x1b[201~\x1b[B",
       {X(kDown)}},
      {"an end that is not the paste's", "\x1b[200~q\x1b[201;5~q\x1b[202~q\x1b[201~z", {K('z')}},
      {"a paste with nothing in it", "\x1b[200~\x1b[201~o", {K('o')}},
      {"a paste whose end never came", "\x1b[200~qqq", {}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Printable(Decode(c.bytes)), Printable(c.inputs)) << c.terminal;
  }
  // However long the pause inside it, a paste goes on to its end; only its end is pending.
  TerminalKeyDecoder decoder;
  for (const char byte : std::string("\x1b[200~ab")) decoder.Feed(static_cast<std::uint8_t>(byte));
  // Text inside a paste leaves nothing to time out, so Pending is false although the paste is
  // still open.
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(decoder.Expire().count, 0);
  for (const char byte : std::string("q\x1b[20")) {
    EXPECT_EQ(decoder.Feed(static_cast<std::uint8_t>(byte)).count, 0);
  }
  EXPECT_TRUE(decoder.Pending());
  // The pause throws away the half-read end mark but not the paste itself.
  EXPECT_EQ(decoder.Expire().count, 0);
  // Had ESC [ 20 been kept, the 1~ here would complete the mark and the q would come out as a key.
  // Instead all three are pasted text, and the full mark after them closes the paste.
  for (const char byte : std::string("1~q\x1b[201~")) {
    EXPECT_EQ(decoder.Feed(static_cast<std::uint8_t>(byte)).count, 0);
  }
  EXPECT_FALSE(decoder.Pending());
  const DecodedInputs q = decoder.Feed('q');
  ASSERT_EQ(q.count, 1);
  EXPECT_EQ(q.inputs[0], K('q'));
}

TEST(TerminalKeysTest, AnEscWaitsForTheRestOfItsSequence) {
  TerminalKeyDecoder decoder;
  EXPECT_EQ(decoder.Feed(0x1b).count, 0);
  EXPECT_TRUE(decoder.Pending());
  EXPECT_EQ(decoder.Feed('[').count, 0);
  EXPECT_TRUE(decoder.Pending());
  const DecodedInputs up = decoder.Feed('A');
  // The count is asserted before the array is read, since entries beyond it are not results.
  ASSERT_EQ(up.count, 1);
  EXPECT_EQ(up.inputs[0], X(scan::kUp));
  EXPECT_FALSE(decoder.Pending());
  // A sequence cut off by the pause is dropped, and the decoder starts afresh.
  decoder.Feed(0x1b);
  decoder.Feed('[');
  EXPECT_EQ(decoder.Expire().count, 0);
  EXPECT_EQ(Printable(Decode("\x1b[", true)), "");
  // If the dropped ESC [ were still held, this q would be taken as the end of that sequence and
  // lost.
  const DecodedInputs q = decoder.Feed('q');
  ASSERT_EQ(q.count, 1);
  EXPECT_EQ(q.inputs[0], K('q'));
}

TEST(TerminalKeysTest, AnEscThatStoodAloneIsEscAndTheKeyAfterThePauseIsItself) {
  TerminalKeyDecoder decoder;
  decoder.Feed(0x1b);
  const DecodedInputs esc = decoder.Expire();
  ASSERT_EQ(esc.count, 1);
  EXPECT_EQ(esc.inputs[0], K(27));
  // Without the Expire before it, this byte would join the waiting Esc as an Alt key, just as ESC
  // q gives X(16).
  const DecodedInputs o = decoder.Feed('o');
  ASSERT_EQ(o.count, 1);
  EXPECT_EQ(o.inputs[0], K('o'));
}

TEST(TerminalKeysTest, ASequenceOfNoKeyIsDroppedWholeHoweverLong) {
  // The sequence has a hundred digits, a hundred spaces and the final z; none of them may leak out
  // as keys, and only the q after them, code 113, remains.
  std::string bytes = "\x1b[";
  bytes += std::string(100, '1');
  bytes += std::string(100, ' ');
  bytes += "zq";
  EXPECT_EQ(Printable(Decode(bytes)), "<113>");
}

// The parameters follow the order of a mouse report, with the rarely used ones last, but the
// braces follow the field order of PointerReport. Most of the fields are numbers, so reordering
// either one could swap values without a compile error.
TerminalInput P(PointerReport::Action action, std::uint8_t button, int column, int row,
                std::uint8_t modifiers = 0, int notches = 0) {
  return {TerminalInputKind::Pointer, {}, {action, button, modifiers, notches, column, row}};
}

TEST(TerminalKeysTest, DecodesMouseReportsAsPointerEventsAndNeverAsKeys) {
  using A = PointerReport::Action;
  // This is the mouse button, not the cursor key scan::kLeft used in the tests above; this test
  // does not open the scan namespace, which keeps the two apart.
  constexpr std::uint8_t kLeft = PointerReport::kLeft;
  constexpr std::uint8_t kRight = PointerReport::kRight;
  constexpr std::uint8_t kNone = PointerReport::kNoButton;
  // The first number of a report packs the button in its low two bits, 4, 8 and 16 for Shift, Alt
  // and Ctrl, 32 for motion and 64 for the wheel. So 56 is 32 + 16 + 8 with button 0, a left drag
  // with modifiers 24, and 69 is 64 + 4 + 1, one notch down with Shift. A final M is a press and m
  // a release. Cells count from one, so a zero column is refused, as are missing or extra numbers
  // and one too large to hold. The key ending those cases shows that nothing else came through.
  const std::vector<KeyCase> cases = {
      {"a drag with the left button",
       "\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<32;12;4M\x1b[<0;12;4m",
       {P(A::Press, kLeft, 10, 5), P(A::Drag, kLeft, 11, 5), P(A::Drag, kLeft, 12, 4),
        P(A::Release, kLeft, 12, 4)}},
      {"the right and middle buttons",
       "\x1b[<2;1;1M\x1b[<34;2;1M\x1b[<2;2;1m\x1b[<1;3;3M",
       {P(A::Press, kRight, 1, 1), P(A::Drag, kRight, 2, 1), P(A::Release, kRight, 2, 1),
        P(A::Press, 1, 3, 3)}},
      {"Shift, Alt and Ctrl",
       "\x1b[<4;7;8M\x1b[<56;7;9M\x1b[<18;1;1M",
       {P(A::Press, kLeft, 7, 8, 4), P(A::Drag, kLeft, 7, 9, 8 | 16),
        P(A::Press, kRight, 1, 1, 16)}},
      {"the wheel, up and down",
       "\x1b[<64;40;20M\x1b[<65;40;20M\x1b[<69;1;2M",
       {P(A::Wheel, kNone, 40, 20, 0, 1), P(A::Wheel, kNone, 40, 20, 0, -1),
        P(A::Wheel, kNone, 1, 2, 4, -1)}},
      {"motion without a button", "\x1b[<35;9;9M", {P(A::Drag, kNone, 9, 9)}},
      {"large cells", "\x1b[<0;2000;1000M", {P(A::Press, kLeft, 2000, 1000)}},
      {"reports of no use here are dropped",
       "\x1b[<66;1;1M\x1b[<67;1;1M\x1b[<64;1;1m\x1b[<128;1;1M\x1b[<3;1;1M\x1b[<256;1;1Mx",
       {K('x')}},
      {"broken reports are dropped whole",
       "\x1b[<0;1M\x1b[<0;1;1;1M\x1b[<;1;1M\x1b[<0;;1M\x1b[<0;1;M\x1b[<0;0;1M\x1b[<0;1;1x"
       "\x1b[<0;1:1M\x1b[<0;1;1 M\x1b[<0<1;1M\x1b[<0;1;99999999999Mq",
       {K('q')}},
      {"a control key cuts a report short", "\x1b[<0;1;1\r", {K(13)}},
      {"the keys around a report", "a\x1b[<0;3;4Mb", {K('a'), P(A::Press, kLeft, 3, 4), K('b')}},
      {"a report cut off by a pause", "\x1b[<0;3", {}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Printable(Decode(c.bytes)), Printable(c.inputs)) << c.terminal;
  }
}

}  // namespace
