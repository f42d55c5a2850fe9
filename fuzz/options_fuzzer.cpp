// Fuzzes the command-line parser: the input is a list of arguments separated by NUL bytes. Every
// command line is either accepted or refused with one line that names the fault, the same each
// time it is read.
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back().push_back(static_cast<char>(data[i]));
    }
  }
  // The parser only looks at output paths (stat and access), so any may be given.
  const ParsedOptions parsed = ParseOptions(arguments);
  if (parsed.error.find('\n') != std::string::npos) std::abort();
  // getopt_long keeps its state between calls: the same command line must give the same answer.
  if (ParseOptions(arguments).error != parsed.error) std::abort();
  if (parsed.error.empty() && parsed.options.display == DisplayChoice::Headless &&
      !parsed.options.keys) {
    std::abort();
  }
  return 0;
}
