// The terminal front end: the text mode is the terminal itself, the graphics modes are shown in
// sixel or kitty pictures where the terminal has them and in braille elsewhere, all on its
// alternate screen, and keys are read raw into the type-ahead.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "frontends/frame_pacer.h"
#include "frontends/front_end.h"
#include "frontends/front_end_choice.h"
#include "frontends/next_object_key.h"
#include "frontends/pointer_keys.h"
#include "frontends/terminal/terminal_graphics.h"
#include "frontends/terminal/terminal_keys.h"
#include "frontends/terminal/terminal_picture.h"
#include "frontends/way_back.h"
#include "pc/adapter.h"
#include "present/shown_screen.h"

class TerminalFrontEnd : public FrontEnd {
 public:
  // Expects the terminal session to be begun, and the terminal asked what it can show; `typed`
  // is what it sent meanwhile, keys and replies.
  TerminalFrontEnd(const FrontEndSettings& settings, TerminalGraphics graphics,
                   const TerminalAbilities& abilities, bool insideTmux, std::string typed);
  ~TerminalFrontEnd() override;

  void ModeChanged(const Adapter& adapter) override;
  void TextCleared(const Adapter& adapter) override;
  void TextLineWritten(const Adapter& adapter, std::string_view line) override;
  // Paces the program to the display's rate and shows the newest page when the terminal is
  // ready for it, skipping pages it cannot keep up with; keys are read meanwhile.
  void PageShown(const Adapter& adapter, Keyboard& keyboard) override;
  void WaitForKey(const Adapter& adapter, Keyboard& keyboard) override;
  void LeadBackThrough(WayBack& wayBack) override { wayBack_ = &wayBack; }
  void Shutdown() override;

 private:
  using Clock = std::chrono::steady_clock;

  // Reads keys and shows pages until `deadline`, or, with `untilKey`, until a key is typed.
  void Pump(const Adapter& adapter, Keyboard& keyboard, bool untilKey, Clock::time_point deadline);
  void ServiceNotices(const Adapter& adapter);
  void ShowIfDue(const Adapter& adapter, Clock::time_point now);
  void Wait(Clock::time_point wakeAt, bool& readable);
  void ReadKeys(Keyboard& keyboard);
  void Deliver(const DecodedInputs& inputs, Keyboard& keyboard);
  // Drags with the left button turn in 3D, with the right one into the fourth dimension (Shift
  // and a drag select text in terminals); the wheel zooms.
  void Point(const PointerReport& report, Keyboard& keyboard);
  // Takes the pace of the mode in force.
  void FollowPace(const Adapter& adapter);
  void FitToTerminal(const Adapter& adapter);
  // What is left of a frame cut off partway: sent to its end, or dropped, as the picture needs.
  void EndCutFrame();
  void ClearAndRedraw(const Adapter& adapter);
  void RedrawText(const Adapter& adapter);
  // The size of a character cell in pixels, where the terminal tells it.
  bool CellSize(int columns, int rows, int& width, int& height) const;
  bool WriteSomePending();
  void WriteAllPending();
  long SlotAt(Clock::time_point time) const;
  Clock::time_point SlotStart(long slot) const;

  FrontEndSettings settings_;
  BinocularLayout layout_;  // F3 cycles
  ScreenComposer screens_;
  bool pairFit_ = false;  // the fit and the packer are laid out for the pair side by side
  // The program's pace, the monitor's in the mode in force unless the settings give one.
  FramePacer pacer_;
  Clock::duration showPeriod_ = Clock::duration::zero();  // at least a sixtieth of a second

  bool graphics_ = false;
  bool pageWaiting_ = false;                         // the newest page is not on the terminal yet
  bool waitingForKey_ = false;                       // within WaitForKey
  NextObjectKeys objectKeys_{settings_.nextObject};  // F4
  TerminalAbilities abilities_;
  std::unique_ptr<TerminalPicture> picture_;  // braille, sixel or kitty
  ShownPageCopy pictureCopy_;                 // the page the picture shows
  int pictureWidth_ = 0;                      // the page's size that the picture is laid out for
  int pictureHeight_ = 0;
  std::string typed_;  // what the terminal sent while it was asked, for the key decoder
  bool textAfterGraphics_ = false;
  std::string farewell_;  // the text written after the last graphics mode, for the user's screen
  std::string_view pending_;  // frame bytes the terminal has not taken yet

  WayBack* wayBack_ = nullptr;  // Backspace and Esc go back through it
  TerminalKeyDecoder decoder_;
  LargestPictureWatch largest_;  // for sixel pictures
  bool refit_ = false;           // the terminal told the largest picture after a resize
  // After a resize the pictures wait until then for the largest picture's answer, so that the
  // picture is redrawn once, in its new size.
  Clock::time_point holdUntil_{};
  PointerKeys pointer_;  // in the picture's cells; only while a picture is shown
  std::uint8_t dragButton_ = PointerReport::kNoButton;
  Clock::time_point escapeDeadline_{};

  Clock::time_point slotAnchor_{};
  long lastSlot_ = -1;
};
