// Output paths on the web page, which has no file system and writes its files as downloads: a
// path is only a name there. The writer's checks of what stands at a path would cost the page
// several kilobytes for nothing.
#include "cli/output_path.h"
#include "cli/printable_text.h"

std::string OutputPathProblem(const std::string& path) {
  return path.empty() ? "the file name is empty" : "";
}

bool NamesStandardOutput(const std::string& path) { return path == "-"; }

std::string PrintablePath(const std::string& path) { return PrintableText(path); }
