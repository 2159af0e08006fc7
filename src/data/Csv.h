// CSV output of tables, in UTF-8. Every field goes through one writer,
// which quotes it as RFC 4180 says: a field holding a comma, a double quote
// or a line break is put in double quotes, each double quote in it doubled.
// Records end with LF.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/StringGrid.h"

namespace kestrin {

// Who reads the CSV. A script takes the cells exactly as they are. A
// spreadsheet takes a cell that begins with = + - or @ (or a tab or a CR,
// which it passes over) for a formula: in a file for spreadsheets such a
// cell is written after a ' (which the spreadsheet shows as text), unless
// it is a number ("-1.23", "+5", "-0.5e3", by IsNumber's rule).
enum class CsvFor { kScript, kSpreadsheet };

// Whether a spreadsheet would take the cell for a formula.
bool ReadsAsFormula(std::string_view cell);

// Appends one field, quoted when it must be.
void AppendCsvField(std::string& out, std::string_view utf8, CsvFor reader = CsvFor::kScript);

// Appends every row of the grid as a line of exactly ColCount fields, the
// GBK cells converted to UTF-8.
void AppendCsvRows(std::string& out, const StringGrid& grid, CsvFor reader);

// A CSV file of the grid for spreadsheets, as the client's 保存数据 and
// xqmtool's export --csv write it: a UTF-8 byte order mark, then the rows.
std::string SpreadsheetFile(const StringGrid& grid);

// The same rows handed to `write` in pieces of about 256 KB, so that a
// large table is never one string.
void WriteCsvRows(const StringGrid& grid, CsvFor reader,
                  const std::function<void(std::string_view)>& write);

}  // namespace kestrin
