// Run-time errors end the run through the front end's usual way out.
#include "pc/run_time_error.h"

#include <string>

#include "pc/run_ended.h"

void RunTimeError(int code) {
  throw RunEnded{code, false, "Runtime error " + std::to_string(code)};
}
