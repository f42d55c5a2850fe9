// The headless front end.
#include "frontends/headless_front_end.h"

#include "frontends/stop_request.h"

HeadlessFrontEnd::HeadlessFrontEnd(std::vector<Key> script, std::FILE* text)
    : script_(std::move(script)), text_(text) {}

void HeadlessFrontEnd::TextLineWritten(const Adapter&, std::string_view line) {
  if (text_ == nullptr) return;
  // A string_view promises no terminating zero, so the length sets how much is written.
  std::fwrite(line.data(), 1, line.size(), text_);
  std::fputc('\n', text_);
}

void HeadlessFrontEnd::PageShown(const Adapter&, Keyboard&) { EndRunIfStopRequested(); }

void HeadlessFrontEnd::WaitForKey(const Adapter&, Keyboard& keyboard) {
  EndRunIfStopRequested();
  // Tested before typing, so the run goes on after the last key is handed over and ends at the
  // next wait; an empty script ends at the first.
  if (next_ == script_.size()) throw RunEnded{};
  while (next_ < script_.size() && !keyboard.Full()) keyboard.Push(script_[next_++]);
}

void HeadlessFrontEnd::Shutdown() {
  if (text_ != nullptr) std::fflush(text_);
}
