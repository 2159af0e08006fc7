// Derived tables shared by several pages: running totals, and tables built by
// filtering the records of a data file.
#pragma once

#include <string>
#include <string_view>

#include "data/DataFile.h"
#include "data/StringGrid.h"

namespace kestrin {

// Replaces each value of rows `first_row` on, columns `first_col` on, by the
// running total of the row (32-bit, "0.000"); a cell that is not a number
// restarts the total at 0. Each written column gets the caption
// (col - caption_offset) + suffix in row 0.
void AccumulateRunningTotals(StringGrid& grid, int first_row, int first_col, int caption_offset,
                             std::string_view caption_suffix);

// Starts a table built from a file's records: the table takes the file's
// counts and is emptied, so nothing of an earlier, longer result survives.
void SizeAndEmpty(StringGrid& grid, int rows, int cols);

// The top-100 comparison: the first `header_records` records of `file` go to
// the target as they are; every further record that contains (as a substring)
// the code in column 1 of one of the rows 2 to 101 of `ranked` goes to the
// next row, with its first cell replaced by that row's rank (row - 1). Returns
// the number of rows written, or -1 when the file is missing.
int CompareTopHundred(const StringGrid& ranked, const char* file, int header_records,
                      StringGrid& target);

// The row text with its first cell replaced: `first` followed by the part of
// `record` from its first CR LF (nothing when it has none).
std::string ReplaceFirstCell(const std::string& first, std::string_view record);

}  // namespace kestrin
