// `xqmtool export DIR PAGE.GRID [--csv FILE]`: a page's grid, once the page
// is open, as CSV: on standard output for scripts, or into a file for
// spreadsheets.
#pragma once

#include <cstdio>
#include <string>

#include "data/StringGrid.h"

namespace kestrin {

// The rows onto `out` as they are made (a large table is never one string),
// every cell as the grid holds it. False when a write failed.
bool ExportToStream(const StringGrid& grid, FILE* out);

// The file, for spreadsheets: a UTF-8 byte order mark, then the rows, a cell
// that a spreadsheet would take for a formula written as text (CsvFor),
// written whole (ReplaceWholeFile): the file as it was, or all of the new
// one. False when it could not be written.
bool ExportToFile(const StringGrid& grid, const std::string& file);

}  // namespace kestrin
