// Run-time errors end the run through the front end's usual way out.
#include "pc/run_time_error.h"

#include <cstdio>

#include "pc/run_ended.h"

void RunTimeError(int code) {
  // Written into a buffer: GCC 12, optimising across files, takes the string concatenation of a
  // known error number for a read past its end.
  char message[32];
  std::snprintf(message, sizeof message, "Runtime error %d", code);
  throw RunEnded{code, false, message};
}
