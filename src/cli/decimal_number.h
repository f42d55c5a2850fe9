// Numbers of the command line: a decimal number read whole, as std::from_chars reads one (no
// blank, no sign '+', no hexadecimal).
#pragma once

#include <string_view>

// True, with the number in `value`, when `text` is a number and nothing else.
bool ReadDecimalNumber(std::string_view text, double& value);
