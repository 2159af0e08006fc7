// Damaged table files for the readers' tests: counts and records exactly as
// given, each record stored as it is.
#pragma once

#include <string>
#include <vector>

namespace kestrin {

std::string EncodeRawTableFile(int rows, int cols, const std::vector<std::string>& records);

}  // namespace kestrin
