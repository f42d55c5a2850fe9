// The choice of the front end.
#include "frontends/front_end_choice.h"

#include "frontends/headless_front_end.h"

// Settles an automatic choice first, then builds the front end chosen. A named choice skips the
// probing, and the window and terminal factories get `error` to report in.
std::unique_ptr<FrontEnd> ChooseFrontEnd(DisplayChoice choice,
                                         const std::optional<std::vector<Key>>& script,
                                         const Adapter& adapter, const FrontEndSettings& settings,
                                         std::FILE* text, std::string& error) {
  if (choice == DisplayChoice::Automatic) {
    // Tested before the display probes, so an automatic run with a script is headless even where a
    // window could open.
    if (script) {
      choice = DisplayChoice::Headless;
    } else if (WindowDisplayAvailable()) {
      choice = DisplayChoice::Window;
    } else if (TerminalAvailable()) {
      choice = DisplayChoice::Terminal;
    } else {
      error =
          "no display found: no window can be opened and this is no terminal; choose one with "
          "--display=window|terminal, or run a key script with --keys=SCRIPT";
      return nullptr;
    }
  }
  switch (choice) {
    case DisplayChoice::Window: return MakeWindowFrontEnd(adapter, settings, error);
    case DisplayChoice::Terminal: return MakeTerminalFrontEnd(adapter, settings, error);
    // Automatic was replaced or returned above, so this is Headless; without a script it gets no
    // keys.
    default: return std::make_unique<HeadlessFrontEnd>(script.value_or(std::vector<Key>{}), text);
  }
}
