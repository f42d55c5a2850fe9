// Stands in for the window front end in builds without SDL2.
#include "frontends/front_end_choice.h"

bool WindowDisplayAvailable() { return false; }

std::unique_ptr<FrontEnd> MakeWindowFrontEnd(const Adapter&, const FrontEndSettings&,
                                             std::string& error) {
  error = "this build of veltor has no window (it was built without SDL2)";
  return nullptr;
}
