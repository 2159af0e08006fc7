// CSV output of tables, in UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/StringGrid.h"

namespace kestrin {

// Appends one field: quoted (RFC 4180) when it holds a comma, a double quote
// or a line break.
void AppendCsvField(std::string& out, std::string_view utf8);

// Appends every row of the grid as a line of exactly ColCount fields, the
// GBK cells converted to UTF-8.
void AppendCsvRows(std::string& out, const StringGrid& grid);

// The same rows handed to `write` in pieces of about 256 KB, so that a
// large table is never one string.
void WriteCsvRows(const StringGrid& grid, const std::function<void(std::string_view)>& write);

}  // namespace kestrin
