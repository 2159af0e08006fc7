// Sorting, cleaning and numbering of analysis tables.
#pragma once

#include "data/StringGrid.h"

namespace kestrin {

// Sorts the data rows (from the first row after the header rows to the last)
// by the numbers in `column`; the other columns move with their rows. The
// sort is the table's own quicksort: not stable, an exactly empty cell it
// meets becomes "0", and a cell that is not a number stops it at that point
// without a message, the rows exchanged so far staying where they are.
// Returns false when it stopped that way.
bool SortTable(StringGrid& grid, int column, bool ascending);

// From `first_row` to the last row, sets every empty cell of the column to
// "0", then every cell that is not a number to "0".
void NormaliseColumn(StringGrid& grid, int column, int first_row);

// Writes 1, 2, 3 ... into column 0 from `first_row` to the last row.
void RenumberRows(StringGrid& grid, int first_row);

}  // namespace kestrin
