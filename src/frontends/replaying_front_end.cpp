// The way back: the session's keys kept, and typed again on a fresh machine without being shown.
#include "frontends/replaying_front_end.h"

#include <algorithm>
#include <utility>

#include "frontends/next_object_key.h"
#include "frontends/stop_request.h"
#include "pc/adapter.h"

ReplayingFrontEnd::ReplayingFrontEnd(std::unique_ptr<FrontEnd> shown,
                                     std::function<void()> firstObject,
                                     std::function<void()> nextObject)
    : shown_(std::move(shown)),
      firstObject_(std::move(firstObject)),
      nextObject_(std::move(nextObject)) {
  shown_->LeadBackThrough(*this);
}

void ReplayingFrontEnd::ModeChanged(const Adapter& adapter) {
  adapter_ = &adapter;
  if (replaying_) {
    textCleared_ = false;
    textLines_.clear();
    return;
  }
  shown_->ModeChanged(adapter);
}

void ReplayingFrontEnd::TextCleared(const Adapter& adapter) {
  adapter_ = &adapter;
  if (replaying_) {
    textCleared_ = true;
    textLines_.clear();
    return;
  }
  shown_->TextCleared(adapter);
}

void ReplayingFrontEnd::TextLineWritten(const Adapter& adapter, std::string_view line) {
  adapter_ = &adapter;
  if (replaying_) {
    textLines_.emplace_back(line);
    return;
  }
  shown_->TextLineWritten(adapter, line);
}

void ReplayingFrontEnd::PageShown(const Adapter& adapter, Keyboard& keyboard) {
  adapter_ = &adapter;
  // Every key read draws one picture, and the movie many: a second picture without a key read
  // between is the movie's, and the key read last is the movie's own.
  const std::size_t read = Typed() - static_cast<std::size_t>(keyboard.Count());
  const bool movie = read > 0 && read == readAtLastPage_;
  if (movie && !movie_) movieKey_ = read - 1;
  movie_ = movie;
  readAtLastPage_ = read;
  if (replaying_) {
    EndRunIfStopRequested();
    return;
  }
  seen_ = keyboard.Count();
  shown_->PageShown(adapter, keyboard);
  AfterShown(keyboard);
}

void ReplayingFrontEnd::WaitForKey(const Adapter& adapter, Keyboard& keyboard) {
  adapter_ = &adapter;
  movie_ = false;
  if (replaying_) {
    EndRunIfStopRequested();
    if (typed_ < keys_.size()) {
      // F4 changed the object as the program waited with every key before it read.
      if (keys_[typed_] == NextObjectKeys::kKey && nextObject_) nextObject_();
      keyboard.Push(keys_[typed_++]);
      return;
    }
    replaying_ = false;
    CatchUp(adapter, &keyboard);
    if (!keyboard.Empty()) return;
  }
  while (keyboard.Empty()) {
    seen_ = keyboard.Count();
    shown_->WaitForKey(adapter, keyboard);
    AfterShown(keyboard);
  }
}

void ReplayingFrontEnd::Shutdown() {
  if (replaying_ && adapter_ != nullptr) {
    replaying_ = false;
    CatchUp(*adapter_, nullptr);
  }
  shown_->Shutdown();
}

void ReplayingFrontEnd::TakeBackKey(Keyboard& keyboard) {
  KeepTyped(keyboard);
  if (keys_.empty()) return;
  keys_.pop_back();
  GoBack(keyboard);
}

bool ReplayingFrontEnd::StopMovie(Keyboard& keyboard) {
  KeepTyped(keyboard);
  if (!movie_) return false;
  keys_.resize(std::min(keys_.size(), movieKey_));
  GoBack(keyboard);
  return true;
}

void ReplayingFrontEnd::KeepTyped(const Keyboard& keyboard) {
  for (int i = seen_; i < keyboard.Count(); ++i) keys_.push_back(keyboard.At(i));
  seen_ = keyboard.Count();
}

void ReplayingFrontEnd::GoBack(Keyboard& keyboard) {
  asked_ = true;
  // This machine is left behind: the keys waiting in it are among those kept, and the keys typed
  // from now on find room.
  Key waiting{};
  while (keyboard.Pop(waiting)) {
  }
  seen_ = 0;
}

void ReplayingFrontEnd::AfterShown(const Keyboard& keyboard) {
  KeepTyped(keyboard);
  if (!asked_) return;
  asked_ = false;
  replaying_ = true;
  typed_ = 0;
  seen_ = 0;
  readAtLastPage_ = 0;
  movie_ = false;
  textCleared_ = false;
  textLines_.clear();
  if (firstObject_) firstObject_();
  throw RunAgain{};
}

void ReplayingFrontEnd::CatchUp(const Adapter& adapter, Keyboard* keyboard) {
  shown_->ModeChanged(adapter);
  if (adapter.InGraphicsMode()) {
    if (keyboard != nullptr) {
      seen_ = keyboard->Count();
      shown_->PageShown(adapter, *keyboard);
      AfterShown(*keyboard);
    }
  } else {
    if (textCleared_) shown_->TextCleared(adapter);
    for (const std::string& line : textLines_) shown_->TextLineWritten(adapter, line);
  }
  textCleared_ = false;
  textLines_.clear();
}
