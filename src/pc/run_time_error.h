// The run-time error of the language the program was written in: the program stops at once with
// the error's number as its exit status.
#pragma once

[[noreturn]] void RunTimeError(int code);
