#include "analysis/CapitalTable.h"

#include <algorithm>
#include <vector>

#include "analysis/CapitalRatio.h"
#include "data/NumberText.h"

namespace kestrin {

bool ApplyCapitalRatio(ProgramFolder& files, StringGrid& grid, int first_row, int first_col) {
  // The list is read and parsed once per operation, not once per row.
  const auto list = CirculatingCapitalList::Load(files);
  if (!list) return false;
  ApplyCapitalRatio(*list, grid, first_row, first_col);
  return true;
}

void ApplyCapitalRatio(const CirculatingCapitalList& list, StringGrid& grid, int first_row,
                       int first_col) {
  FixedText fixed;
  std::vector<double> values(static_cast<size_t>(std::max(grid.ColCount(), 1)));
  for (int r = first_row; r < grid.RowCount(); ++r) {
    const auto capital = list.Find(grid.Cell(1, r));
    if (!capital || !analysis::CapitalRatio(0, *capital)) {
      grid.RewriteRow(r, first_col, [](int, std::string_view) { return std::string_view("0.00"); });
      continue;
    }
    // The row's values first, then the texts of their ratios: two short
    // loops, which the processor runs side by side better than one long one.
    int col = 0;
    grid.ForEachCellInRow(r, [&](std::string_view cell) {
      if (col >= first_col) values[static_cast<size_t>(col)] = NumberOrZero(cell);
      ++col;
    });
    grid.RewriteRow(r, first_col, [&](int c, std::string_view) {
      const double ratio = *analysis::CapitalRatio(values[static_cast<size_t>(c)], *capital);
      return StringGrid::PaddedText{FormatFixedInto(fixed, ratio, 2)};
    });
  }
}

}  // namespace kestrin
