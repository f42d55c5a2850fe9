// Run-time errors end the run through the front end's usual way out.
#include "pc/run_time_error.h"

#include <charconv>
#include <cstring>

#include "pc/run_ended.h"

void RunTimeError(int code) {
  // Written into a buffer: GCC 12, optimising across files, takes the string concatenation of a
  // known error number for a read past its end. The number by to_chars, not printf, which the
  // page's program has no other use for.
  constexpr char kPrefix[] = "Runtime error ";
  char message[32];
  std::memcpy(message, kPrefix, sizeof kPrefix - 1);
  char* const end =
      std::to_chars(message + sizeof kPrefix - 1, message + sizeof message - 1, code).ptr;
  *end = '\0';
  throw RunEnded{code, false, message};
}
