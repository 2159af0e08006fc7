// The selection and double-click behaviour that every analysis table shares.
#pragma once

#include <utility>
#include <vector>

#include "data/StringGrid.h"

namespace kestrin {

// What a table's double click does, as its page sets it up.
struct DblClickSettings {
  int first_data_row = 1;                   // the number of header rows
  bool stops_at_identity = false;           // a selected column 0, 1 or 2 changes nothing
  bool normalises = true;                   // NormaliseColumn before the sort
  std::vector<int> unsorted;                // columns that are never sorted
  bool renumbers = false;                   // RenumberRows after the sort
  std::vector<std::pair<int, int>> widths;  // column, width: set at the end
};

// The double-click procedure: sorts by the table's SelectedColumn in the
// direction SortAscending holds, then flips the direction (also when nothing
// was sorted), renumbers and resets the listed column widths.
void TableDblClick(StringGrid& grid, const DblClickSettings& settings);

// The selection handler: remembers the selected column for the next sort.
inline void TableSelectCell(StringGrid& grid, int col, int /*row*/) {
  grid.SelectedColumn = col;
}

}  // namespace kestrin
