// The program folder a command works on: a folder that does not exist, or
// one that holds none of the client's data files, is a mistake in the
// command (a typo, the wrong folder), said as such, never an empty result.
#pragma once

#include <string>

namespace kestrin {

// Empty when `folder` is a folder holding at least one data file; else what
// is wrong with it, as the tool says it.
std::string FolderProblem(const std::string& folder);

// Empty when `folder` is a folder holding the code table; else what is
// wrong with it.
std::string CodeTableProblem(const std::string& folder);

}  // namespace kestrin
