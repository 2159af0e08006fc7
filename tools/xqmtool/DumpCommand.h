#pragma once

#include <string>

namespace kestrin {

// `xqmtool dump FILE`: the data file, restored as the client reads it, as CSV
// in UTF-8. The variant follows the file name: "xqmband.bin" reversed cells,
// "stocktype.bin" plain, "xqmstockdata_7.bin" the line list (one row per line:
// code, capital, rest of the line), any other name reversed records.
// Returns the exit status; errors go to `error`.
int DumpDataFile(const std::string& path, std::string& out, std::string& error);

}  // namespace kestrin
