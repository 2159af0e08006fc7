#include "data/TableClick.h"

#include <algorithm>

#include "data/TableSort.h"

namespace kestrin {

void TableDblClick(StringGrid& grid, const DblClickSettings& settings) {
  const int column = grid.SelectedColumn;
  if (settings.stops_at_identity && column <= 2) return;
  const auto& skip = settings.unsorted;
  if (std::find(skip.begin(), skip.end(), column) == skip.end()) {
    if (settings.normalises) NormaliseColumn(grid, column, settings.first_data_row);
    SortTable(grid, column, grid.SortAscending);
  }
  grid.SortAscending = !grid.SortAscending;
  if (settings.renumbers) RenumberRows(grid, settings.first_data_row);
  for (const auto& [col, width] : settings.widths) grid.SetColWidth(col, width);
}

}  // namespace kestrin
