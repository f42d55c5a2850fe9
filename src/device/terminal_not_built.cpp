// Stands in for the terminal front end until it is built.
#include "device/front_ends.h"

bool TerminalAvailable() { return false; }

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(const Adapter&, const FrontEndSettings&,
                                               std::string& error) {
  error = "this build of veltor has no terminal display";
  return nullptr;
}
