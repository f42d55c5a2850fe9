// Output paths checked by the files' writer, by what stands at them.
#include "cli/output_path.h"

#include "files/output_file.h"

std::string OutputPathProblem(const std::string& path) { return CheckWritablePath(path); }

bool NamesStandardOutput(const std::string& path) { return IsStandardOutput(path); }

std::string PrintablePath(const std::string& path) { return PrintableFileName(path); }
