// Output paths where they enter the command line: why one cannot be written, whether it names
// standard output, and how a message quotes it. The program asks the files' own writer; the page,
// which writes no files, only looks at the name.
#pragma once

#include <string>

// Empty when the path can be written; otherwise the reason, names as messages show them.
std::string OutputPathProblem(const std::string& path);
// True for "-" and for a path to the file standard output writes.
bool NamesStandardOutput(const std::string& path);
// The path as a message quotes it.
std::string PrintablePath(const std::string& path);
