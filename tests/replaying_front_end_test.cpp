// The way back of the window and the terminal, in-process: a hand types keys, Backspace and Esc
// into a front end wrapped by the replaying front end, and the program ends on the picture of the
// keys kept, with nothing shown of their replay but the screen it ends on.
#include "frontends/replaying_front_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/way_back.h"
#include "run/run_on_machine.h"
#include "support/program_harness.h"

namespace {

struct Hand {
  enum class Kind { Type, TakeBack, Stop } kind = Kind::Type;
  Key key{};
  // Done during the pictures: after this many pages have been shown since the hand last did
  // something; 0 while the program waits for a key.
  int afterPages = 0;
};

Hand Type(Key key, int afterPages = 0) { return {Hand::Kind::Type, key, afterPages}; }
Hand TakeBack(int afterPages = 0) { return {Hand::Kind::TakeBack, {}, afterPages}; }
Hand Stop(int afterPages = 0) { return {Hand::Kind::Stop, {}, afterPages}; }

std::vector<Hand> Typing(const std::string& script) {
  std::vector<Hand> hands;
  for (const Key& key : ScriptKeys(script)) hands.push_back(Type(key));
  return hands;
}

std::vector<Hand> Then(std::vector<Hand> first, const std::vector<Hand>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The front end that shows the PC, typed at by the hand as the window and the terminal are: Esc
// is the PC's key where the way back does not take it. The run ends when the hand is done.
class HandFrontEnd : public FrontEnd {
 public:
  explicit HandFrontEnd(std::vector<Hand> hands) : hands_(std::move(hands)) {}

  void LeadBackThrough(WayBack& wayBack) override { wayBack_ = &wayBack; }
  void ModeChanged(const Adapter& adapter) override { modes.push_back(adapter.InGraphicsMode()); }
  void TextCleared(const Adapter&) override { lines.clear(); }
  void TextLineWritten(const Adapter&, std::string_view line) override { lines.emplace_back(line); }
  void PageShown(const Adapter&, Keyboard& keyboard) override {
    ++pagesShown;
    ++sinceAction_;
    while (next_ < hands_.size() && hands_[next_].afterPages > 0 &&
           sinceAction_ >= hands_[next_].afterPages && !wayBack_->Asked()) {
      Do(keyboard);
    }
  }
  void WaitForKey(const Adapter&, Keyboard& keyboard) override {
    while (keyboard.Empty() && !wayBack_->Asked()) {
      if (next_ == hands_.size()) throw RunEnded{};
      Do(keyboard);
    }
  }

  int pagesShown = 0;
  std::vector<bool> modes;
  std::vector<std::string> lines;  // the text screen's lines since it was last cleared
  std::vector<bool> stopsTaken;

 private:
  void Do(Keyboard& keyboard) {
    const Hand& hand = hands_[next_++];
    sinceAction_ = 0;
    switch (hand.kind) {
      case Hand::Kind::Type: keyboard.Push(hand.key); break;
      case Hand::Kind::TakeBack: wayBack_->TakeBackKey(keyboard); break;
      case Hand::Kind::Stop:
        stopsTaken.push_back(wayBack_->StopMovie(keyboard));
        if (!stopsTaken.back()) keyboard.Push(CharacterKey(27));
        break;
    }
  }

  std::vector<Hand> hands_;
  std::size_t next_ = 0;
  int sinceAction_ = 0;
  WayBack* wayBack_ = nullptr;
};

struct Session {
  Adapter adapter{AdapterKind::Vga, 256};
  Keyboard keyboard;
  HandFrontEnd* hand = nullptr;
  std::unique_ptr<ReplayingFrontEnd> replaying;
  RunOutcome outcome;
};

std::unique_ptr<Session> RunSession(std::vector<Hand> hands) {
  auto session = std::make_unique<Session>();
  auto hand = std::make_unique<HandFrontEnd>(std::move(hands));
  session->hand = hand.get();
  session->replaying = std::make_unique<ReplayingFrontEnd>(std::move(hand));
  session->outcome = RunOnMachine(session->adapter, session->keyboard, *session->replaying,
                                  ScreenAfterRun::AsLeft);
  return session;
}

std::vector<std::uint8_t> Pixels(const Adapter& adapter) {
  const IndexedPicture picture = adapter.LastPicture();
  return {picture.pixels, picture.pixels + picture.width * picture.height};
}

// The picture a headless run of the script ends on, and how many pages it shows.
struct Headless {
  std::vector<std::uint8_t> pixels;
  int pages = 0;
};
Headless HeadlessRun(const std::string& script) {
  const ProgramRun run = RunScript(script);
  return {Pixels(*run.adapter), run.frontEnd->framesShown};
}

TEST(ReplayingFrontEnd, BackspaceTakesBackOneKeyAtATimeShowingOnlyTheScreenItEndsOn) {
  const Headless one = HeadlessRun("{Enter}1");
  ASSERT_NE(HeadlessRun("{Enter}12").pixels, one.pixels);
  const auto session = RunSession(Then(Typing("{Enter}12"), {TakeBack()}));
  EXPECT_EQ(Pixels(session->adapter), one.pixels);
  EXPECT_EQ(session->replaying->Keys(), ScriptKeys("{Enter}1"));
  // The three pictures of the keys, then the one the replay ends on: none of the replay's own.
  EXPECT_EQ(session->hand->pagesShown, 3 + 1);

  // Back to the intro, and nothing before it.
  const auto intro = RunSession(Then(Typing("{Enter}1"), {TakeBack(), TakeBack(), TakeBack()}));
  EXPECT_TRUE(intro->replaying->Keys().empty());
  EXPECT_FALSE(intro->adapter.InGraphicsMode());
  EXPECT_FALSE(intro->hand->modes.empty() || intro->hand->modes.back()) << "the intro is not shown";
  EXPECT_EQ(intro->hand->lines, RunScript("").frontEnd->lines);
  EXPECT_EQ(intro->hand->pagesShown, 3);
}

TEST(ReplayingFrontEnd, EscDuringTheMovieGivesThePictureBeforeItAtOnce) {
  const Headless before = HeadlessRun("{Enter}1");
  const Headless movie = HeadlessRun("{Enter}1M");
  ASSERT_NE(movie.pixels, before.pixels);
  const auto session = RunSession(Then(Typing("{Enter}1M"), {Stop(5)}));
  EXPECT_EQ(session->hand->stopsTaken, std::vector<bool>{true});
  EXPECT_EQ(Pixels(session->adapter), before.pixels);
  EXPECT_EQ(session->replaying->Keys(), ScriptKeys("{Enter}1"));
  // Two pictures, five of the movie, the one the replay ends on.
  EXPECT_EQ(session->hand->pagesShown, 2 + 5 + 1);

  // Keys typed during the movie go with it; those typed after the Esc are kept.
  const auto typedAhead = RunSession(
      Then(Typing("{Enter}1M"), {Type(CharacterKey('2'), 3), Stop(2), Type(CharacterKey('b'))}));
  EXPECT_EQ(typedAhead->replaying->Keys(), ScriptKeys("{Enter}1b"));
  EXPECT_EQ(Pixels(typedAhead->adapter), HeadlessRun("{Enter}1b").pixels);
}

TEST(ReplayingFrontEnd, EscOutsideTheMovieIsThePcsKey) {
  const auto session = RunSession(Then(Typing("{Enter}1"), {Stop(), Type(CharacterKey('2'))}));
  EXPECT_EQ(session->hand->stopsTaken, std::vector<bool>{false});
  EXPECT_EQ(session->replaying->Keys(), ScriptKeys("{Enter}1{Esc}2"));
  EXPECT_EQ(session->hand->pagesShown, HeadlessRun("{Enter}1{Esc}2").pages);
}

TEST(ReplayingFrontEnd, BackspaceDuringTheMovieReplaysItUnpacedWithTheKeysTypedAhead) {
  const Headless wanted = HeadlessRun("{Enter}M1");
  const auto session = RunSession(Then(
      Typing("{Enter}M"), {Type(CharacterKey('1'), 3), Type(CharacterKey('2'), 1), TakeBack(1)}));
  EXPECT_EQ(session->replaying->Keys(), ScriptKeys("{Enter}M1"));
  EXPECT_EQ(Pixels(session->adapter), wanted.pixels);
  // The intro key's picture, five of the movie, and the one after the replay.
  EXPECT_EQ(session->hand->pagesShown, 1 + 5 + 1);
  EXPECT_LT(session->hand->pagesShown, wanted.pages);
}

TEST(ReplayingFrontEnd, AQuitAmongTheKeysKeptEndsTheRunWithItsFarewellShown) {
  // Q typed during the movie, and a key after it taken back: the replay quits.
  const auto session =
      RunSession(Then(Typing("{Enter}M"), {Type(CharacterKey('q'), 2), Type(CharacterKey('1'), 1),
                                           Type(CharacterKey('2'), 1), TakeBack(1)}));
  EXPECT_TRUE(session->outcome.quit);
  ASSERT_FALSE(session->hand->lines.empty());
  EXPECT_EQ(session->hand->lines.back(), "Thanks for using VELTOR");
  EXPECT_FALSE(session->hand->modes.back());
}

}  // namespace
