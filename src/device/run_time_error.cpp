// Run-time errors end the run through the front end's usual way out.
#include "device/run_time_error.h"

#include <string>

#include "device/front_end.h"

void RunTimeError(int code) {
  throw RunEnded{code, false, "Runtime error " + std::to_string(code)};
}
