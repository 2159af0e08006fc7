// The rows of a few stocks in a table file with reversed records, found by
// the code in column 1 without restoring the other records: what the
// watchlist and the chart read from the analysis files.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/FileLayout.h"
#include "data/ProgramFolder.h"
#include "data/StringGrid.h"

namespace kestrin {

// A restored row's cells (an empty line is " ", as in a table).
using RowCells = std::vector<std::string>;

struct StockRows {
  int cols = 1;                          // the file's column count
  std::vector<RowCells> headers;         // the cells of the header rows
  std::map<std::string, RowCells> rows;  // by trimmed code; the first row of a code
};

// Reads the file of the program folder as it is on disk now (or as the
// folder's snapshot holds it); rows from `header_rows` on whose trimmed
// column-1 text is one of `codes`. Nothing when there is no such file;
// DataFileError for a damaged one.
std::optional<StockRows> ReadStockRows(ProgramFolder& folder, std::string_view file_name,
                                       int header_rows, const std::set<std::string>& codes);

// ReadStockRows; a missing or damaged file gives nothing and a notice (GBK)
// that says which.
std::optional<StockRows> ReadStockRowsNoting(ProgramFolder& folder, const layout::TableFile& source,
                                             const std::set<std::string>& codes,
                                             std::vector<std::string>& notices);

// The price file's rows, as ReadStockRowsNoting reads them, but a missing
// file is no notice: older data have none.
std::optional<StockRows> ReadPriceRows(ProgramFolder& folder, const std::set<std::string>& codes,
                                       std::vector<std::string>& notices);

// The stock of a table's row: column 1's trimmed code, or empty for a fixed
// row or a row that holds no code (a sector's name, an empty row).
std::string StockCodeAt(const StringGrid& grid, int row);

// A row's cell, trimmed; empty without the row or past its end.
std::string CellAt(const RowCells* row, size_t col);

// The notices of a reading as one line (GBK).
std::string JoinNotices(const std::vector<std::string>& notices);

// The row of a code in the code list (code and name per row from row 1),
// or -1.
int CodeListRow(const StringGrid& codes, std::string_view code);

// The cells of a restored record's text, at most `cols` of them.
RowCells SplitRecord(std::string_view text, int cols);

}  // namespace kestrin
