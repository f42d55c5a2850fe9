// The terminal while veltor runs on it: raw keys, mouse reports, pastes bracketed (to be
// dropped), the alternate screen for the whole run (the user's screen and scrollback stay as they
// were), and the terminal given back exactly as it was on every way out: the normal end, a
// suspend (Ctrl-Z; taken again on resume), and a crash signal (given back, then the signal goes
// on).
#pragma once

#include <csignal>
#include <string>
#include <string_view>

// Why a terminal of this TERM cannot show veltor (it cannot move its cursor: TERM is not set, is
// empty or is dumb); empty when it can.
std::string CursorAddressingMissing(const char* term);

// Takes the terminal on standard input and output: saves its settings, turns off echo, line
// buffering and the keys that send signals, and installs the handlers for suspend, resume, resize
// and crashes; the screen is left as it is, for the questions asked of the terminal. Returns
// false with the reason when it cannot, or when TERM says that the terminal cannot move its
// cursor; nothing is then written to it.
bool BeginTerminalSession(std::string& error);
// Then the alternate screen, cleared, mouse reports and bracketed paste on; once, however often
// it is called.
void TakeTerminalScreen();
// Gives everything back: pictures deleted, main screen, cursor, colours, mouse reports, bracketed
// paste, settings, signal handlers. Safe to repeat.
void EndTerminalSession();

// The screen cleared for pictures, with the cursor hidden; and cleared again for text, with the
// pictures deleted and the cursor shown.
void ShowGraphicsScreen();
void ShowTextScreen();
// The bytes (fixed at compile time: a signal handler writes them) that delete the pictures; they
// go out before the terminal is given back on every way out.
void SetPictureDeletion(std::string_view bytes);

// Writes all of the bytes, waiting while the terminal is busy.
void WriteToTerminal(std::string_view bytes);
// The descriptor for frames. It does not block where the system allows, so that a terminal that
// cannot keep up shows as a short write instead of holding up the program.
int FrameDescriptor();
// The terminal's size in character cells; false when it is not known.
bool TerminalSize(int& columns, int& rows);

// Stops the process as Ctrl-Z does, with the terminal given back; returns once it is continued.
void SuspendProcess();
// True once after the terminal's size changed, or after the process was continued.
bool TakeResizeNotice();
bool TakeResumeNotice();
// True while a resize or resume notice waits to be taken.
bool NoticePending();
// After a resume: takes the terminal again (settings, and the alternate screen where it was).
// False while the process runs in the background; the terminal is then left alone.
bool RetakeTerminal();
// True from a suspend until the terminal is taken again.
bool TerminalSuspended();
// The signals that end a wait for input: stop requests, resize, suspend and resume.
const sigset_t& WakeSignals();
