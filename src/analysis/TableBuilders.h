// Derived tables shared by several pages: running totals, and tables built
// from chosen records of a data file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataFile.h"
#include "data/ProgramFolder.h"
#include "data/StringGrid.h"

namespace kestrin {

// Replaces each value of rows `first_row` on, columns `first_col` on, by the
// running total of the row (32-bit, "0.000"); a cell that is not a number
// restarts the total at 0. Each written column gets the caption
// (col - caption_offset) + suffix in row 0.
void AccumulateRunningTotals(StringGrid& grid, int first_row, int first_col, int caption_offset,
                             std::string_view caption_suffix);

// A record chosen for a derived table, optionally with its first cell
// replaced (a rank).
struct ChosenRecord {
  int record;
  std::string first_cell;
  bool replace_first = false;
};

// The derived table as its header handler and record handler leave it: the
// file's column count, the chosen records in rows 0, 1, ..., and every other
// cell empty, so that nothing of an earlier, longer result survives. Of the
// empty rows after the chosen ones only those the caller's cut can reach are
// made: at least one, and up to row `min_rows` - 1 (never more rows than the
// file has).
void FillChosenRecords(StringGrid& target, const TableFileLayout& layout,
                       const std::vector<ChosenRecord>& chosen, int min_rows = 0);

// The top-100 comparison: the first `header_records` records of `file` go to
// the target as they are; every further record that contains (as a
// substring) the code in column 1 of one of the rows 2 to 101 of `ranked`
// follows, its first cell replaced by the rank (row - 1) of the first such
// row. Returns the number of rows written, or -1 when the file is missing.
int CompareTopHundred(ProgramFolder& files, const StringGrid& ranked, std::string_view file,
                      int header_records, StringGrid& target);

}  // namespace kestrin
