// The factory of the front ends that stand in for the PC's monitor and keyboard. Which of them
// are built is the build's choice: a front end that is not built reports so.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "device/adapter.h"
#include "device/front_end.h"

struct FrontEndSettings {
  std::optional<double> refreshHz;  // the display's pace; 0 never waits; absent: the mode's own
};

// True when a window can be opened on this machine's graphical display.
bool WindowDisplayAvailable();
// A window front end, or nullptr with the reason in `error`.
std::unique_ptr<FrontEnd> MakeWindowFrontEnd(const Adapter& adapter,
                                             const FrontEndSettings& settings, std::string& error);

// True when standard input and output are both terminals.
bool TerminalAvailable();
// A terminal front end, or nullptr with the reason in `error`.
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(const Adapter& adapter,
                                               const FrontEndSettings& settings,
                                               std::string& error);
